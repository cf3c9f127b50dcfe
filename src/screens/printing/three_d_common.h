#pragma once

#include "models/printing/three_d_file.h"
#include "widgets/kit/kit.h"

#include <set>

/// Small things that the 3D screens share.
namespace dizur {

inline constexpr int threeDPageWidth = 1040;

/// The task, with `prefix` before the message of its failure.
template <class T>
Task<T> failingWith(QString prefix, Task<T> task)
{
    try {
        co_return co_await task;
    } catch (const Error& error) {
        throw error.rephrased(prefix + error.message());
    }
}

/// "`label` (3)"
QString counted(const QString& label, qsizetype count);

/// The body, under the error of its last load and with a thin bar along its top while it loads.
View underLoadStatus(const View& body, const Condition& loading, const Text& error);

/// A list row whose title is cut after two lines.
RowView fileRow(const QString& name);

struct ThreeDImageChoice {
    std::optional<Id> fileId; ///< nothing leaves the choice to the server
};

/// Lists pictures to choose among, with "Automatiskt bildval" as the alternative.
class ThreeDImageChoiceDialog : public DialogOf<ThreeDImageChoice> {
public:
    /// Builds the row of a file; `choose` closes the dialog with that file.
    using RowBuilder = Callback<View(const ThreeDFile& file, const Action& choose)>;

    ThreeDImageChoiceDialog(
        const QString& heading, const QString& advice, const QList<ThreeDFile>& files, const RowBuilder& buildRow);
};

} // namespace dizur
