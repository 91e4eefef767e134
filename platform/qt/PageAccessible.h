// What a screen reader learns of the page area: a document named "Page" whose value and
// description are the text the last paint left visible (PageWidget::shownText). The page's
// controls are its children and speak for themselves.
#pragma once

#include <QAccessibleWidget>

namespace velmora {

class PageWidget;

class PageAccessible final : public QAccessibleWidget {
  public:
    explicit PageAccessible(PageWidget* page);

    QString text(QAccessible::Text kind) const override;

    // Makes Qt ask this class for the page areas; once per process is enough.
    static void install();

  private:
    static QAccessibleInterface* make(const QString& className, QObject* object);
};

}  // namespace velmora
