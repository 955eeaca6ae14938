// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Files that are not what a reader hopes for: a FIFO nobody writes to, and a
// session of a few MiB whose frames expand to GiBs and hold no value a board
// sends (every frame of it is skipped).

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <sys/stat.h>

// A FIFO at `path`: an open() of it to read waits for a writer that never comes.
inline bool MakeFifo(const std::string& path)
{
    return mkfifo(path.c_str(), 0600) == 0;
}

// A session whose analog channel is `mib` MiB of the byte 0x7F (floats of
// 3.4e38: no frame of it is in the board's range), made in a fraction of a
// second by repeating one deflated MiB: about 1 KiB on disk a MiB inside.
// Made with Debian's python3 (its zlib), the zip written by hand.
inline bool MakeZipBomb(const std::string& path, int mib)
{
    const std::string script = path + ".py";
    std::ofstream(script) << R"(import struct, sys, zlib
path, mib = sys.argv[1], int(sys.argv[2])
block = b"\x7f" * (1 << 20)
c = zlib.compressobj(9, zlib.DEFLATED, -15)
c.compress(block); c.flush(zlib.Z_FULL_FLUSH)
one = c.compress(block) + c.flush(zlib.Z_FULL_FLUSH)
assert one == c.compress(block) + c.flush(zlib.Z_FULL_FLUSH)
data = one * mib + c.flush()
metadata = b"[device 1]\nsamplerate=1 kHz\ntotal analog=1\nanalog1=A0\n"
entries = [(b"version", b"2", 0, 1, zlib.crc32(b"2")),
           (b"metadata", metadata, 0, len(metadata), zlib.crc32(metadata)),
           (b"analog-1-1-1", data, 8, mib << 20, 0)]
out, central = bytearray(), bytearray()
for name, raw, method, size, crc in entries:
    offset = len(out)
    out += struct.pack("<IHHHHHIIIHH", 0x04034b50, 20, 0, method, 0, 0, crc, len(raw), size, len(name), 0)
    out += name + raw
    central += struct.pack("<IHHHHHHIIIHHHHHII", 0x02014b50, 20, 20, 0, method, 0, 0, crc, len(raw), size,
                           len(name), 0, 0, 0, 0, 0, offset) + name
out += central + struct.pack("<IHHHHIIH", 0x06054b50, 0, 0, len(entries), len(entries), len(central), len(out), 0)
open(path, "wb").write(out)
)";
    const int status = std::system(("/usr/bin/python3 '" + script + "' '" + path + "' " + std::to_string(mib)).c_str());
    std::remove(script.c_str());
    return status == 0;
}
