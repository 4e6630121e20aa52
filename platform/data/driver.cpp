#include "platform/data/driver.h"

namespace data {

Driver::~Driver() = default;

} // namespace data
