// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "fuzz/require.h"

#include <QTemporaryFile>

#include <cstddef>
#include <cstdint>

namespace fuzz {

// One file for the readers that take a path: each input replaces its
// content, so that a run of millions makes one file, not millions.
class InputFile {
public:
    InputFile() { Require(file_.open(), "a temporary file for the input can be made"); }

    QString path() const { return file_.fileName(); }

    void write(const std::uint8_t* data, std::size_t size)
    {
        Require(file_.resize(0) && file_.seek(0), "the input file can be emptied");
        Require(file_.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) ==
                        static_cast<qint64>(size) &&
                    file_.flush(),
                "the input can be written");
    }

private:
    QTemporaryFile file_;
};

} // namespace fuzz
