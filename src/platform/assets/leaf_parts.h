#pragma once
// Keeps a built template's parts that only draw on their parents, where a LodGroup asks for it
// (LodGroup::foldLeafParts says which parts qualify). Run once a template is built whole, before
// any hook: its copies are made from the folded tree, so a copy and a template walked from its
// file stand alike.
namespace bf {

class GameObject;

// Folds the qualifying parts of the tree at root, which is still under construction; returns
// how many it folded.
int FoldLeafParts(GameObject& root);

}  // namespace bf
