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
    View libraryAndDetail();
    AnyView libraryList();
    AnyView libraryBand();
    AnyView localList(const View& header);
    View localHeader();
    View serverSection();
    View serverRow(const ServerKit& kit);
    View localRow(const BuildingKit& kit);
    AnyView detail();

    KitLibrary m_library;
};

} // namespace dizur
