#pragma once

#include "core/timestamp.h"
#include "services/projects/pdf_flow.h"

namespace dizur {

constexpr QSizeF a4Points(595.28, 841.89);

struct PdfInformation {
    QString title;
    QString author;
    QString subject;
    QString creator;
    Timestamp created;
};

/// An A4 page for each block. A picture is embedded once, however many marks share its bytes.
QByteArray writePdf(const QList<PdfBlock>& pages, const PdfInformation& information);

} // namespace dizur
