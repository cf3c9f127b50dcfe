#pragma once

#include "screens/printing/three_d_model_library.h"
#include "widgets/kit/page.h"

namespace dizur {

/// Every project once, with each part's newest printable files one click away.
class ThreeDModelLibraryScreen : public Page {
public:
    explicit ThreeDModelLibraryScreen(const AppSettings& settings);

protected:
    Task<> start() override { return m_library.load(); }

private:
    ThreeDModelLibrary m_library;
};

} // namespace dizur
