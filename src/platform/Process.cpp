/*
 * Sets SIGXFSZ to ignored for the whole process, all threads included.
 */
#include "Process.h"

#include <csignal>

namespace kavro {

void IgnoreFileSizeSignal()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace kavro
