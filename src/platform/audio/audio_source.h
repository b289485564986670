#pragma once
// A sound emitter on a scene object: its own clip (music, a rolling loop) plus any number of overlapping
// one-shots (a jump, a pickup). The source owns no sound resource: the world's AudioSystem plays for it, so a
// copy of a live source starts silent. Sound is not positional: every source is heard at full pan-centre.
//
// A source on a hidden object keeps playing; a destroyed source falls silent at once (own clip and
// one-shots). With no AudioSystem in the world a source plays nothing and says so once in the log.
#include <memory>

#include "platform/audio/audio_clip.h"
#include "platform/scene/component.h"

namespace qe {

class AudioSystem;

class AudioSource : public Component {
 public:
  static void describe(TypeBuilder<AudioSource>& t);
  // Scene fields. Volume is read as 0..1 and pitch as 0.01..8 wherever they are used; changes to volume, loop
  // and pitch reach what plays within the frame (set_volume at once).
  std::shared_ptr<AudioClip> clip;
  float volume = 1;
  bool loop = false;
  bool play_on_awake = false;  // plays on the source's first frame, once its object is shown
  float pitch = 1;

  AudioSource() = default;
  AudioSource(const AudioSource& other);  // the fields only: the copy plays nothing yet

  // Plays `clip` from its start, restarting it if it already plays; one-shots carry on.
  void play();
  // Plays `clip` from `seconds` into it (a run's music taking up where it stopped).
  void play_from(float seconds);
  // Silences the source: its own clip and its one-shots.
  void stop();
  // Plays `c` once over whatever the source plays, at `volume_scale` times the source's volume.
  void play_one_shot(std::shared_ptr<AudioClip> c, float volume_scale = 1);
  // The source's own clip plays (a paused mixer holds it, still playing). One-shots do not count.
  bool is_playing() const;
  // Seconds into the own clip (0 when it does not play).
  float time() const;
  void set_volume(float v);

  void start() override;
  void on_destroy() override;

 private:
  AudioSystem* system() const;
  mutable AudioSystem* system_ = nullptr;
};

}  // namespace qe
