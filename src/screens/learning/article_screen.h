/*
 * One handbook article as a page, with an illustration chosen by its visual kind.
 */
#pragma once

#include "models/learning/article.h"
#include "widgets/kit/page.h"

namespace dizur {

class ArticleScreen : public Page {
public:
    explicit ArticleScreen(const Article& article);

private:
    View articleVisual(const Article& article);
};

} // namespace dizur
