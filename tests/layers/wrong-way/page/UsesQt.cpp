// Page code that includes Qt: the include check must refuse it.
#include <QWidget>

#include "page/PageItems.h"
