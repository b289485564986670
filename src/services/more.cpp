/*
 * Opens the developer page by name; when a setting is missing the press does nothing.
 */
#include "services/more.h"

#include "platform/scene/registry.h"
#include "services/store_links.h"

namespace quillane {

void More::MoreGame() {
  links::open(links::developer_by_name());
}

void More::describe(qe::TypeBuilder<More>& t) {
  t.op("MoreGame", &More::MoreGame);
}

}  // namespace quillane
