#include "Main.h"

namespace kavro {

void Main()
{
}

} // namespace kavro
