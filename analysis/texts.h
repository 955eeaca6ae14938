// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

namespace analysis {

// What the window's logic says to people is written here in English, each
// text whole with %1, %2... where the values go. Whoever shows it gives a
// Translator (the window's puts QCoreApplication::translate behind it); texts
// copied for programs are asked for without one and stay in English. Every
// text goes through translate(context, text) with both literal, as
// QCoreApplication::translate is called, so that the translators' tool finds
// it in these files.
class Translator {
public:
    using Function = std::function<std::string(const char* context, const char* text)>;

    Translator() = default; // English
    explicit Translator(Function function)
        : function_(std::move(function))
    {
    }

    std::string translate(const char* context, const char* text) const;

private:
    Function function_;
};

// The text with %1..%9 replaced by the values in order, in one pass: a value
// that holds "%2" itself stays as it is.
std::string Fill(std::string_view text, std::initializer_list<std::string_view> values);

// The text without the spaces, tabs and carriage returns around it (a line of
// a file written on Windows ends in one).
std::string_view Trimmed(std::string_view text);

} // namespace analysis
