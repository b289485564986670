/*
 * Parses the lasting file for its names and their order, loads both template files into the world,
 * then spawns by name if asked.
 */
#include "app/lasting_objects.h"

#include "platform/scene/scene_data.h"

namespace quillane {

void load_lasting_objects(qe::World& w, bool spawn) {
  const std::vector<qe::ObjectDesc> listed = qe::parse_template_file(w.data_dir() + "/" + kLastingFile);
  w.load_template_file(kLastingEntriesFile);
  w.load_template_file(kLastingFile);
  if (!spawn) return;
  for (const qe::ObjectDesc& d : listed) w.spawn(*w.find_template(d.name), qe::Vec3(0));
}

}  // namespace quillane
