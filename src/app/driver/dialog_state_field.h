#pragma once
// Hands the driver the texts of the visible dialog for its state's "dialog" field. Done once at
// start-up; callable again after something else took the driver's dialog source.
void PublishDialogsToDriver();
