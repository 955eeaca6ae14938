// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/texts.h"

#include <vector>

namespace analysis {

std::string Translator::translate(const char* context, const char* text) const
{
    return function_ ? function_(context, text) : std::string(text);
}

std::string Fill(std::string_view text, std::initializer_list<std::string_view> values)
{
    const std::vector<std::string_view> given(values);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool marker = text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9';
        const std::size_t n = marker ? static_cast<std::size_t>(text[i + 1] - '1') : 0;
        if (marker && n < given.size()) {
            out += given[n];
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string_view Trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

} // namespace analysis
