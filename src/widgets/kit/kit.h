#pragma once

/// Everything that a screen's .cpp is written with. A header includes only page.h, dialog.h or surface.h.
#include "widgets/kit/buttons.h"
#include "widgets/kit/choices.h"
#include "widgets/kit/dialog.h"
#include "widgets/kit/dynamic.h"
#include "widgets/kit/fields.h"
#include "widgets/kit/label.h"
#include "widgets/kit/layout.h"
#include "widgets/kit/page.h"
#include "widgets/kit/picture.h"
#include "widgets/kit/progress.h"
#include "widgets/kit/rows.h"
#include "widgets/kit/scrolling.h"
#include "widgets/kit/unavailable.h"
#include "widgets/kit/unclear_write.h"
