// A story header that reaches up into the shell: the include check must refuse it.
#pragma once

#include "shell/ReaderState.h"
#include "story/Book.h"
