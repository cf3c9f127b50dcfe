#pragma once

#include "models/printing/three_d_record.h"

namespace dizur {

/// A booking or a correction of a print's filament.
class FilamentEvent : public ThreeDRecord {
public:
    using ThreeDRecord::ThreeDRecord;

    QString title() const;
    QString details() const;
};

/// One attempt to print a revision. Its grams are information; only a booking moves the stock.
class ThreeDPrint : public ThreeDRecord {
public:
    using ThreeDRecord::ThreeDRecord;

    QString result(const QString& whenAbsent = u"–"_s) const { return m_json["result"].text(whenAbsent); }
    bool wasPrinted() const { return result() == u"utskriven"; }
    std::optional<Id> consumableId() const { return m_json["consumable_id"].optTruncated(); }
    const Json& actualGrams() const { return m_json["actual_grams"]; }
    const Json& bookedGrams() const { return m_json["filament_total_grams"]; }
    /// Also when the total has been corrected to 0.
    bool isBooked() const { return !bookedGrams().isNull(); }
    QList<FilamentEvent> ledger() const { return list<FilamentEvent>("filament_ledger"); }

    /// Printer, material and status.
    QString title() const;
    /// When it was registered, the slicer's forecast and the actual use.
    QStringList facts() const;
    QString bookingText() const;
    /// All in one line, for the work journal.
    QString summary() const;
};

/// A physical test of a revision.
class ThreeDTest : public ThreeDRecord {
public:
    using ThreeDRecord::ThreeDRecord;

    QString outcome(const QString& whenAbsent = u"–"_s) const { return m_json["outcome"].text(whenAbsent); }
    QString description() const { return m_json["description"].text(); }
    QString measurements() const { return m_json["measurements"].text(); }
    QString nextChange() const { return m_json["next_change"].text(); }
};

/// A new print, as it is typed.
struct ThreeDPrintDraft {
    QString printer = u"Bambu Lab A1"_s;
    QString material = u"PLA"_s;
    QString color;
    std::optional<Id> consumableId;
    QString nozzle = u"0,4"_s;
    QString layer = u"0,20"_s;
    QString supportType;
    QString supportAngle;
    QString slicerGrams;
    QString slicerMinutes;
    QString actualGrams;
    QString actualMinutes;
    QString result = u"planerad"_s;
    QString notes;

    Json toJson() const;
};

struct ThreeDTestDraft {
    QString outcome = u"ej_utvarderad"_s;
    QString description;
    QString measurements;
    QString nextChange;

    Json toJson() const;
};

} // namespace dizur
