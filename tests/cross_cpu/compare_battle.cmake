# Fights catalogue level LEVEL with the binary HERE and with the ARM64 binary ARM64 under QEMU, and
# fails unless both print the same line. The army is the same on every level: four troop types on
# the 2 × 2 cells every grid has, with the level's troop locks lifted (the first levels unlock only
# one type; taps beyond the budget are refused, the same way on both), and the saved hero on the
# first hero cell where the level has one.
if(NOT EXISTS "${ARM64}" OR NOT EXISTS "${QEMU}")
  message("no ARM64 build to compare with (build one with: cmake --preset arm64 && "
          "cmake --build --preset arm64), or no qemu-aarch64-static")
  return()
endif()

set(army simulate --level ${LEVEL} --seed 7
    --place 2@0,0 --place 1@0,1 --place 4@1,0 --place 3@1,1 --unlock-all)

function(fight name)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${name}_code "${code}" PARENT_SCOPE)
  set(${name}_out "${out}" PARENT_SCOPE)
  set(${name}_err "${err}" PARENT_SCOPE)
endfunction()

fight(here "${HERE}" ${army} --hero 0)
set(hero --hero 0)
if(NOT here_code EQUAL 0 AND here_err MATCHES "--hero 0")
  # A level without hero cells is fought by the troops alone.
  set(hero "")
  fight(here "${HERE}" ${army})
endif()
if(NOT here_code EQUAL 0)
  message(FATAL_ERROR "level ${LEVEL}: the battle here failed (${here_code}): ${here_err}")
endif()
fight(arm64 "${QEMU}" "${ARM64}" ${army} ${hero})
if(NOT arm64_code EQUAL 0)
  message(FATAL_ERROR "level ${LEVEL}: the battle on ARM64 failed (${arm64_code}): ${arm64_err}")
endif()

list(JOIN hero " " hero)
string(STRIP "${here_out}" here_line)
string(STRIP "${arm64_out}" arm64_line)
if(NOT here_line STREQUAL arm64_line)
  message(FATAL_ERROR "level ${LEVEL} ${hero} came out differently on the two processors:\n"
                      "  here:  ${here_line}\n  ARM64: ${arm64_line}")
endif()
message("level ${LEVEL} ${hero}: ${here_line}")
