# Cross build for 64-bit ARM (the processor of the phones the game is for) with Debian's
# crossbuild-essential-arm64 and the arm64 libraries installed through multiarch
# (scripts/install-deps.sh does both for `make test-arm64`).
#
# Everything the build runs that it built itself (the dictionary and level tools at build time,
# every test) runs under qemu's user-mode emulator, so no binfmt registration is needed.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config CACHE FILEPATH "pkg-config for arm64")

# -L: the arm64 dynamic loader comes from the cross tree. Its C library must come from there too:
# the multiarch tree has a newer build of the same C library (libc6:arm64), and that one under
# the cross tree's loader makes the first lazily bound call into some libraries spin for ever.
find_program(QUILLORY_QEMU_AARCH64 qemu-aarch64-static REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR
    ${QUILLORY_QEMU_AARCH64} -L /usr/aarch64-linux-gnu -E LD_LIBRARY_PATH=/usr/aarch64-linux-gnu/lib)

# Programs (cmake, the compilers) come from the build machine; libraries, headers and package
# files only from the arm64 side of the multiarch tree.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
