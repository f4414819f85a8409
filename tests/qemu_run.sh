#!/usr/bin/env bash
# Runs a Linux program built for arm64 under user-mode emulation, with the
# arm64 C library of Debian's cross toolchain.
#   tests/qemu_run.sh PROGRAM [ARGS...]
exec qemu-aarch64-static -L /usr/aarch64-linux-gnu "$@"
