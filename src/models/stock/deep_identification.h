#pragma once

#include "models/stock/lot_fields.h"

namespace dizur {

/// What the stronger AI model says about a lot: a proposal, until the user accepts it.
class DeepIdentification : public Record {
public:
    /// One of the details that it sets out to verify.
    struct Check {
        QString label;
        bool verified = false;
        QString value;
        QString reason;

        QString headline() const;
        bool operator==(const Check&) const = default;
    };

    using Record::Record;

    QString summary() const { return m_json["summary"].rowText(); }
    QList<Check> checks() const;
    /// Its cost, how sure it is and whether it searched the web.
    QString costLine() const;

    /// The lot's fields with the proposal taken in. What is unverified or blank leaves the lot's value as it is.
    LotFields appliedTo(const Json& lot) const;
};

} // namespace dizur
