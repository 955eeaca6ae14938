// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>
#include <initializer_list>
#include <string>

namespace boardlink {

// What the link says to people is written here in English. A program that
// shows it in another language installs a translator, which gets each text
// whole, with %1, %2... where the values go; the values go in afterwards, so a
// translation may put them elsewhere. The translators' tool reads the calls of
// Tr(context, text), so both are string literals at every call.
using Translator = std::function<std::string(const char* context, const char* text)>;

// Installed before any link object is used; the default leaves texts as they are.
void SetTranslator(Translator translator);

std::string Tr(const char* context, const char* text);

// The text with %1, %2... replaced by the values in order.
std::string Fill(const std::string& text, std::initializer_list<std::string> values);

// The system's words for an errno value, in the system's language. Safe from
// any thread: the cycle's worker says why a port failed while the window may too.
std::string ErrorText(int error);

} // namespace boardlink
