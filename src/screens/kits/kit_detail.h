#pragma once

#include "screens/kits/kit_library.h"
#include "widgets/kit/surface.h"

namespace dizur {

/// One kit: what it is, its component list, its attachments and the guide through its build steps.
class KitDetail : public Section {
public:
    /// Its dialogs belong to `page`, so that they stay when a resized window lays the detail out anew.
    KitDetail(Surface& page, KitLibrary& library, std::shared_ptr<OpenKit> kit);

private:
    View introduction();
    View partsHeader();
    View partTile(const ComparedPart& compared);
    View attachments();
    View guide();
    View stepChip(const BuildStep& step, qsizetype index);
    View stepCard(qsizetype index);
    View drawing(const BuildStep& step);
    View preview(const QString& path, const QString& name);
    View stepButtons();

    Surface& m_page;
    KitLibrary& m_library;
    std::shared_ptr<OpenKit> m_open;
};

} // namespace dizur
