#include "platform/qt/PageAccessible.h"

#include "platform/qt/PageWidget.h"

namespace velmora {

PageAccessible::PageAccessible(PageWidget* page)
    : QAccessibleWidget(page, QAccessible::Document, QStringLiteral("Page")) {}

QString PageAccessible::text(QAccessible::Text kind) const {
    switch (kind) {
        case QAccessible::Value:
        case QAccessible::Description:
            return static_cast<const PageWidget*>(widget())->shownText();
        default:
            return QAccessibleWidget::text(kind);
    }
}

void PageAccessible::install() {
    static const bool installed = [] {
        QAccessible::installFactory(&PageAccessible::make);
        return true;
    }();
    (void)installed;
}

// Qt asks for the object's own class first, then for each base class in turn.
QAccessibleInterface* PageAccessible::make(const QString& className, QObject* object) {
    auto* page = qobject_cast<PageWidget*>(object);
    if (page == nullptr || className != QLatin1String(PageWidget::staticMetaObject.className())) {
        return nullptr;
    }
    return new PageAccessible(page);
}

}  // namespace velmora
