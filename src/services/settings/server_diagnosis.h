#pragma once

#include "core/task.h"
#include "core/timestamp.h"

namespace dizur {

struct CheckResult {
    /// Nothing until it has been checked.
    std::optional<bool> passed;
    QString text = u"Inte kontrollerat"_s;
};

/// How far the way to the server works, step by step.
struct ServerDiagnosis {
    CheckResult network;
    CheckResult dns;
    CheckResult https;
    CheckResult api;
    std::optional<Timestamp> lastContact;
    /// Why this computer refused the server's certificate, when it did: the server answered, but not safely.
    QString certificateRefusal;

    /// Nothing checked yet, with the stored time of the last contact.
    static ServerDiagnosis unchecked();

    /// Runs all four checks, each even when an earlier one fails, and stores the time of a healthy answer.
    static Task<ServerDiagnosis> run(QString serverUrl);

    /// About the first check that failed; empty before any has run.
    QString advice() const;
};

} // namespace dizur
