// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tools/board_sim_answers.h"

#include "values/record.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace boardsim {
namespace {

using values::kSamples;

std::vector<int> fileValues(const std::string& path)
{
    std::ifstream in(path);
    std::vector<int> values;
    int v;
    while (in >> v)
        values.push_back(v);
    return values;
}

// The 513 values of one recording row (after its time, number and missing
// samples; columns after them are not the board's); false when one is not -1..255.
bool rowValues(const std::string& line, std::vector<int>& fields)
{
    std::size_t at = 0;
    for (int column = 0; at <= line.size(); ++column) {
        const std::size_t comma = std::min(line.find(',', at), line.size());
        if (column >= 3 && column < 3 + values::kSamples) { // later columns: what a replay does not need
            long long v = 0;
            if (!WholeNumber(line.substr(at, comma - at).c_str(), -1, 255, v))
                return false;
            fields.push_back(static_cast<int>(v));
        }
        at = comma + 1;
    }
    return true;
}

} // namespace

std::vector<std::vector<int>> RecordedFrames(const std::string& path, std::string& error)
{
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return {};
    }
    std::vector<std::vector<int>> frames;
    std::string line;
    std::getline(in, line); // the header
    for (int row = 2; std::getline(in, line); ++row) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        std::vector<int> fields;
        if (!rowValues(line, fields)) {
            error = path + ": row " + std::to_string(row) + " has a value that is not -1..255";
            return {};
        }
        if (fields.size() != static_cast<std::size_t>(kSamples)) {
            error =
                path + ": row " + std::to_string(row) + " has " + std::to_string(fields.size()) + " values, not 513";
            return {};
        }
        frames.push_back(std::move(fields));
    }
    if (frames.empty())
        error = path + " holds no frame";
    return frames;
}

Waveform::Waveform(const Options& o, std::vector<std::vector<int>> recorded)
    : o_(o),
      random_(static_cast<unsigned>(o.seed)),
      recorded_(std::move(recorded))
{
    if (o.wave == "file")
        values_ = fileValues(o.file);
}

std::vector<unsigned char> Waveform::next()
{
    if (!recorded_.empty())
        return nextRecorded();
    std::vector<unsigned char> out(kSamples);
    std::uniform_real_distribution<double> noise(-o_.noise, o_.noise);
    for (int k = 0; k < kSamples; ++k) {
        double v = o_.value;
        if (o_.wave == "sine")
            v = o_.value + o_.amplitude * std::sin(2 * M_PI * o_.cycles * k / kSamples) + noise(random_);
        else if (o_.wave == "ramp")
            v = k % 256;
        else if (o_.wave == "file")
            v = values_.empty() ? 0 : values_[k % values_.size()];
        out[k] = static_cast<unsigned char>(std::clamp(std::lround(v), 0L, 255L));
    }
    return out;
}

std::vector<unsigned char> Waveform::nextRecorded()
{
    const std::vector<int>& frame = recorded_[played_++ % recorded_.size()];
    std::vector<unsigned char> out;
    for (int v : frame) {
        if (v < 0)
            break;
        out.push_back(static_cast<unsigned char>(v));
    }
    return out;
}

} // namespace boardsim
