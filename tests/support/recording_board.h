#pragma once

#include "link/board.h"

#include <deque>
#include <map>
#include <string>
#include <vector>

// Stands in for the board link and records every call, in order, as text:
// "OPENCOM COM4:38400,N,8,2", "CLOSECOM", "TIMEINIT", "SENDBYTE 1",
// "DELAY 200", "READBYTE".
class RecordingBoard : public boardlink::Board {
public:
    std::vector<std::string> calls;
    std::map<std::string, std::int16_t> openResult; // by port ("COM4"); 1 when not listed
    std::deque<std::int16_t> bytes; // what READBYTE gives, then -1

    std::int16_t OPENCOM(const std::string& settings) override
    {
        calls.push_back("OPENCOM " + settings);
        const auto it = openResult.find(settings.substr(0, settings.find(':')));
        return it == openResult.end() ? 1 : it->second;
    }
    void CLOSECOM() override { calls.push_back("CLOSECOM"); }
    void TIMEINIT() override { calls.push_back("TIMEINIT"); }
    void SENDBYTE(std::int16_t v) override { calls.push_back("SENDBYTE " + std::to_string(v)); }
    void DELAY(double ms) override
    {
        char text[32];
        std::snprintf(text, sizeof text, "DELAY %g", ms);
        calls.push_back(text);
    }
    std::int16_t READBYTE() override
    {
        calls.push_back("READBYTE");
        if (bytes.empty())
            return -1;
        const std::int16_t b = bytes.front();
        bytes.pop_front();
        return b;
    }

    // The calls one acquisition cycle must make, bytes to the board included.
    static std::vector<std::string> cycleCalls()
    {
        std::vector<std::string> c{"TIMEINIT", "SENDBYTE 1", "DELAY 200", "SENDBYTE 1"};
        c.insert(c.end(), 513, "READBYTE");
        for (int i = 0; i < 512; ++i) {
            c.push_back("SENDBYTE 34");
            c.push_back("SENDBYTE 27");
        }
        return c;
    }
};
