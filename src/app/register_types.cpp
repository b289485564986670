#include "app/app.h"

namespace quillane {

void register_all_types(qe::Registry& r) {
  (void)r;
}

}  // namespace quillane
