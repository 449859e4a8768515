#!/bin/sh
# Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
# Runs a test (its path and arguments) with a disk of its own too small for
# what it records and one that is read-only: each a tmpfs, mounted
# in a mount namespace of the test's own, inside a user namespace where the
# user is root, so that it needs no privilege and changes nothing outside.
# Where the system allows no such namespace, the test runs without them:
# a limit on the size of files fills its disk, and a folder's permissions
# make it read-only.
set -u
command -v unshare > /dev/null 2>&1 || { echo "unshare (util-linux) is missing"; exit 77; }
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
mkdir "$folder/small" "$folder/read-only"
# As root (in a chroot, say) a mount namespace alone will do.
namespace="--user --map-root-user --mount"
unshare $namespace true 2> /dev/null || namespace="--mount"
if unshare $namespace true 2> /dev/null; then
    unshare $namespace sh -c '
        mount -t tmpfs -o size=256k tmpfs "$1/small" &&
            mount -t tmpfs -o ro,size=64k tmpfs "$1/read-only" || exit 1
        folder=$1
        shift
        SESSION_SMALL_DISK="$folder/small" SESSION_READ_ONLY="$folder/read-only" "$@"' sh "$folder" "$@"
    exit $?
fi
echo "no user namespace here: the disk is filled by a limit on the size of files"
"$@"
