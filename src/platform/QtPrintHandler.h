#pragma once

#include "Print.h"

namespace kavro {

// The default printer; where the system has none, a PDF file the user names.
class QtPrintHandler final : public PrintHandler {
public:
    PrintOutcome print(PrintDocument& document) override;
};

} // namespace kavro
