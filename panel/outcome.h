#pragma once

#include <QString>

#include <optional>
#include <utility>

namespace panel {

// How a command ended: done, or stopped at a step that failed, with the reason
// in words for the person at the desk.
class [[nodiscard]] Outcome {
public:
    static Outcome Done() { return Outcome(); }
    static Outcome Failed(QString message)
    {
        Outcome o;
        o.failure_ = std::move(message);
        return o;
    }

    bool ok() const { return !failure_; }
    QString message() const { return failure_.value_or(QString()); }

private:
    std::optional<QString> failure_;
};

} // namespace panel
