# Battles come out the same on ARM64, the phones' processor, as on this one: where an ARM64 build
# of this tree exists (cmake --preset arm64), every catalogue level is fought by both builds with
# the same army and seed, and their lines must be identical. One test per level, so they run side
# by side; without an ARM64 build or qemu they are reported as skipped. Emulated battles take
# minutes, so they carry the label "cross-cpu", which the ordinary test presets leave out and the
# cross-cpu preset runs (scripts/test --arch arm64 does).
set(BF_ARM64_BUILD_DIR "${CMAKE_SOURCE_DIR}/build/arm64" CACHE PATH
    "ARM64 build whose battles are compared with this build's")
find_program(BF_QEMU_AARCH64_PROGRAM qemu-aarch64-static)

# The catalogue is read as it stands when configuring; adding a level configures again.
set(bf_catalogue "${CMAKE_SOURCE_DIR}/assets/resources/Level data.json")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${bf_catalogue}")
file(READ "${bf_catalogue}" bf_catalogue_text)
string(JSON bf_level_count LENGTH "${bf_catalogue_text}" levels)

math(EXPR bf_last_level "${bf_level_count} - 1")
foreach(level RANGE ${bf_last_level})
  set(name "${level}")
  if(level LESS 10)
    set(name "0${level}")
  endif()
  add_test(NAME SameBattleOnBothCpus.Level${name}
           COMMAND ${CMAKE_COMMAND}
                   -DLEVEL=${level}
                   -DHERE=$<TARGET_FILE:bannerfield>
                   -DARM64=${BF_ARM64_BUILD_DIR}/bannerfield
                   -DQEMU=${BF_QEMU_AARCH64_PROGRAM}
                   -P ${CMAKE_CURRENT_LIST_DIR}/compare_battle.cmake)
  set_tests_properties(SameBattleOnBothCpus.Level${name} PROPERTIES
                       LABELS cross-cpu
                       SKIP_REGULAR_EXPRESSION "no ARM64 build to compare with" TIMEOUT 600)
endforeach()
