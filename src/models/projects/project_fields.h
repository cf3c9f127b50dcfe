#pragma once

#include <QString>

#include <optional>

namespace dizur {

struct NewProject {
    QString title;
    QString type;
    std::optional<QString> notes;
    std::optional<QString> goal;
};

/// All four are sent, an absent one as null.
struct ProjectChange {
    std::optional<QString> title;
    std::optional<QString> goal;
    std::optional<QString> notes;
    std::optional<QString> status;
};

} // namespace dizur
