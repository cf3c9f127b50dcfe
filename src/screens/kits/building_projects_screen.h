#pragma once

#include "screens/kits/kit_library.h"
#include "widgets/kit/page.h"

namespace dizur {

/// The library of kits, and beside it the selected one.
class BuildingProjectsScreen : public Page {
public:
    explicit BuildingProjectsScreen(const AppSettings& settings);

    bool hasUnsavedInput() const override
    {
        const auto kit = m_library.selected();
        return kit && kit->hasUnsavedNote();
    }

protected:
    Task<> start() override { return m_library.refresh(); }

private:
    /// A line of the library's list: a kit of the server's, the heading of this computer's kits, or one of them,
    /// by its place in the library's list of that edition.
    struct Line {
        enum class Kind { Server, LocalHeading, Local };
        int edition = 0;
        Kind kind = Kind::Server;
        qsizetype index = 0;
        bool operator==(const Line&) const = default;
    };

    const QList<Line>& lines() const;
    View lineRow(const Line& line);
    View libraryAndDetail();
    AnyView libraryList();
    AnyView libraryBand();
    AnyView localList(const View& header);
    View localHeader();
    View serverHeader();
    View serverRow(const ServerKit& kit);
    View localRow(const BuildingKit& kit);
    AnyView detail();

    KitLibrary m_library;
    Memo<int, QList<Line>> m_lines;
};

} // namespace dizur
