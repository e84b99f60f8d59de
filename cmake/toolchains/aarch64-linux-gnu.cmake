# Cross-builds for 64-bit ARM Linux (the phones' processor) with Debian's cross compiler and the
# arm64 multiarch libraries (scripts/setup --arch arm64 installs both). The results run here under
# qemu's user-mode emulator, which is what CTest starts every test binary with.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# Libraries and their package files are the arm64 ones under /usr/lib/aarch64-linux-gnu; headers
# and architecture-independent packages (GLM, JSON, CLI11) are shared with the host. Programs
# found while configuring (pkg-config, the emulator) are the host's.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config CACHE FILEPATH "pkg-config for arm64 packages")

# Bullet and Recast/Detour built from Debian's sources without fused multiply-adds
# (scripts/arm64-libs, which scripts/setup --arch arm64 runs) come before Debian's arm64 builds of
# them, so battles come out as on x86-64. The game links them by full path with a run path.
get_filename_component(BF_ARM64_LIBS "${CMAKE_CURRENT_LIST_DIR}/../../build/arm64-libs/prefix" ABSOLUTE)
if(EXISTS "${BF_ARM64_LIBS}/lib")
  list(PREPEND CMAKE_PREFIX_PATH "${BF_ARM64_LIBS}")
  set(ENV{PKG_CONFIG_PATH} "${BF_ARM64_LIBS}/lib/pkgconfig")
endif()

# The arm64 loader and libraries are where multiarch put them (/lib/ld-linux-aarch64.so.1,
# /usr/lib/aarch64-linux-gnu), so the emulator needs no separate root.
find_program(BF_QEMU_AARCH64 qemu-aarch64-static REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${BF_QEMU_AARCH64})
