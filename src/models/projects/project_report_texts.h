#pragma once

#include "models/projects/journal_entry.h"

// What a project's PDF report says, apart from how it is laid out. Its labels and its rules are its own.
namespace dizur::report {

/// "<title>_projektrapport.pdf", safe as a file's name.
QString fileName(const Project& project);

QString projectTypeLabel(const Project& project);
QString entryTypeLabel(const JournalEntry& entry);
/// In local time. What is no date is given back trimmed.
QString formatDate(const QString& value);

/// The earliest first, and those with no readable date last.
QList<JournalEntry> inJournalOrder(QList<JournalEntry> entries);
/// The pictures that the entry itself names. There may be repeats.
QList<Id> journalImageIds(const JournalEntry& entry);

/// The trimmed text as paragraphs of some 900 characters at most, cut after a line break where there is a late one.
QStringList textBlocks(const QString& text);

struct ConsumptionCells {
    QString article;
    QString quantity;
    QString cost;
};
/// A return has a minus before its quantity and its cost.
ConsumptionCells consumptionCells(const Json& row);

QString videoLine(const Json& video);

/// Without invisible characters, and with a plain stand-in for each character that the font does not have.
QString pdfSafe(const QString& text, const std::function<bool(char32_t)>& fontHas);

} // namespace dizur::report
