/*
 * Connects the game to the world's ad network: a banner, a replaceable interstitial and a rewarded
 * video shared with the network. Each request first goes through ready, which fetches ids and the
 * video object once and makes the request do nothing when there is no network. Network events are
 * handed to the main thread before a handler runs. A closed interstitial requests its successor,
 * while a rewarded video is shown as soon as it loads, pays out diamonds and answers the callbacks
 * queued by await_reward. Subscription tokens are kept so that handlers can be removed on close
 * and on destruction.
 */
#include "services/admob.h"

#include "platform/scene/registry.h"

#include "platform/prefs/pref_store.h"
#include "platform/scene/world.h"

namespace quillane {

qe::Ref<Admob> Admob::Instance;

void Admob::awake() {
  Instance = this;
}

void Admob::start() {
  if (!ready()) {
    qe::log("Admob: this world has no ad network: the game runs without ads");
    return;
  }
  qe::ad_network(world())->initialize(idApp);
  RequestBannerAd();
}

// The ids and the shared video object, taken once: before the first frame, or at the first request when one
// comes earlier (a lasting object's first frame may run before this controller's).
bool Admob::ready() {
  // adReward doubles as the mark that setup is done. Until a network is found it stays null, so a
  // later call tries again.
  if (adReward) return true;
  qe::AdNetwork* network = qe::ad_network(world());
  if (!network) return false;
  qe::Settings& s = world().settings();
  idApp = s.text("ads.app_id");
  idBanner = s.text("ads.banner_id");
  idInterstitial = s.text("ads.interstitial_id");
  idReward = s.text("ads.rewarded_id");
  // Points at the network's own object, which is why this class unsubscribes from it but does not
  // destroy it.
  adReward = &network->rewarded_video();
  return true;
}

void Admob::on_destroy() {
  DestroyBannerAd();
  if (adInterstitial) {
    adInterstitial->destroy();
    drop_interstitial_handlers();
  }
  // The shared video can outlive this controller, so its subscriptions are removed here.
  drop_reward_handlers();
  // Cleared only if it still names this controller; another one may have taken the place in its
  // awake.
  if (Instance.get() == this) Instance = {};
}

qe::AdRequest Admob::AdRequestBuild() const {
  return qe::AdRequest().add_keyword("game").add_extra("color_bg", "9B30FF");
}

// The network calls from its own thread; the handler runs on the main thread, and not at all once this
// controller is gone.
qe::AdEvent::Token Admob::hand_over(qe::AdEvent& event, Handler h) {
  qe::World* w = &world();
  const qe::Ref<Admob> self(this);
  // Two steps: the subscription only posts, and the posted function looks the controller up when
  // it runs on the main thread. It may have been destroyed between the two, so the check belongs
  // in the inner function.
  return event.subscribe([w, self, h] {
    w->post_to_main_thread([self, h] {
      if (Admob* a = self.get(); a && !a->destroyed()) (a->*h)();
    });
  });
}

void Admob::RequestBannerAd() {
  if (!ready()) return;
  adBanner =
      qe::ad_network(world())->create_banner(idBanner, qe::AdSize::standard_banner(), qe::AdPosition::Bottom);
  adBanner->load(AdRequestBuild());
}

void Admob::DestroyBannerAd() {
  if (adBanner) adBanner->destroy();
}

void Admob::RequestInterstitialAd() {
  if (!ready()) return;
  qe::AdNetwork* network = qe::ad_network(world());
  // The previous interstitial is dropped as it is, with its subscriptions.
  interstitial_handlers_.reset();
  // Each request makes a new object, so its three subscriptions are made anew as well.
  adInterstitial = network->create_interstitial(idInterstitial);
  adInterstitial->load(AdRequestBuild());
  interstitial_handlers_ = {hand_over(adInterstitial->on_loaded, &Admob::HandleOnAdLoaded),
                            hand_over(adInterstitial->on_opening, &Admob::HandleOnAdOpening),
                            hand_over(adInterstitial->on_closed, &Admob::HandleOnAdClosed)};
}

void Admob::ShowInterstitialAd() {
  // Does nothing if the ad is absent or still loading; the call is not remembered for later.
  if (adInterstitial && adInterstitial->is_loaded()) adInterstitial->show();
}

void Admob::DestroyInterstitialAd() {
  if (adInterstitial) adInterstitial->destroy();
}

namespace {
// Removes the three subscriptions `tokens` names.
void unsubscribe(std::array<qe::AdEvent*, 3> events,
                 std::optional<std::array<qe::AdEvent::Token, 3>>& tokens) {
  // No tokens means nothing is subscribed, so dropping twice does no harm.
  if (!tokens) return;
  // Events and tokens are matched by position, so the lists passed in must keep the order in which
  // the handlers were subscribed.
  for (size_t i = 0; i < 3; ++i) events[i]->unsubscribe((*tokens)[i]);
  tokens.reset();
}
}  // namespace

void Admob::drop_interstitial_handlers() {
  if (adInterstitial)
    unsubscribe({&adInterstitial->on_loaded, &adInterstitial->on_opening, &adInterstitial->on_closed},
                interstitial_handlers_);
}

void Admob::RequestRewardAd() {
  if (!ready()) return;
  adReward->load(AdRequestBuild(), idReward);
  // The video object is reused across requests, so handlers are added only when none are held. A
  // second set would pay one reward twice.
  if (!reward_handlers_)
    reward_handlers_ = {hand_over(adReward->on_loaded, &Admob::HandleOnRewardedAdLoaded),
                        hand_over(adReward->on_rewarded, &Admob::HandleOnAdRewarded),
                        hand_over(adReward->on_closed, &Admob::HandleOnRewardedAdClosed)};
}

void Admob::drop_reward_handlers() {
  if (adReward)
    unsubscribe({&adReward->on_loaded, &adReward->on_rewarded, &adReward->on_closed}, reward_handlers_);
}

void Admob::ShowRewardAd() {
  if (adReward && adReward->is_loaded()) adReward->show();
}

bool Admob::RewardAdLoaded() const {
  return adReward && adReward->is_loaded();
}

void Admob::OnGetMorePointsClicked() {
  RequestRewardAd();
}

// Loading an interstitial shows nothing by itself; it waits for ShowInterstitialAd, unlike the
// rewarded video.
void Admob::HandleOnAdLoaded() {}
void Admob::HandleOnAdOpening() {}

void Admob::HandleOnAdClosed() {
  // Must come before the new request, which replaces adInterstitial and forgets the tokens without
  // unsubscribing.
  drop_interstitial_handlers();
  RequestInterstitialAd();
}

void Admob::HandleOnRewardedAdLoaded() {
  // A request is therefore enough to bring the video up, with no separate call to show it.
  ShowRewardAd();
}

void Admob::HandleOnAdRewarded() {
  qe::PrefStore& p = qe::prefs();
  // Stored before the waiters are told, so they can read the new balance: 120 diamonds become 170.
  p.set_int("Daimond", p.get_int("Daimond", 0) + 50);
  tell_reward_waiters(true);
}

void Admob::HandleOnRewardedAdClosed() {
  drop_reward_handlers();
  // After a reward the list has already been emptied, so false reaches only callbacks still
  // waiting, such as when the video was closed early.
  tell_reward_waiters(false);
}

void Admob::await_reward(std::function<void(bool)> fn) {
  reward_waiters_.push_back(std::move(fn));
}

void Admob::tell_reward_waiters(bool earned) {
  std::vector<std::function<void(bool)>> waiting;
  // The list is emptied before the calls, so each callback is answered once, and one that queues
  // itself again joins the next round without disturbing this loop.
  waiting.swap(reward_waiters_);
  for (auto& fn : waiting) fn(earned);
}

void Admob::describe(qe::TypeBuilder<Admob>& t) {
  t.op("RequestBannerAd", &Admob::RequestBannerAd);
  t.op("DestroyBannerAd", &Admob::DestroyBannerAd);
  t.op("RequestInterstitialAd", &Admob::RequestInterstitialAd);
  t.op("ShowInterstitialAd", &Admob::ShowInterstitialAd);
  t.op("DestroyInterstitialAd", &Admob::DestroyInterstitialAd);
  t.op("RequestRewardAd", &Admob::RequestRewardAd);
  t.op("ShowRewardAd", &Admob::ShowRewardAd);
  t.op("OnGetMorePointsClicked", &Admob::OnGetMorePointsClicked);
  t.op("HandleOnAdLoaded", &Admob::HandleOnAdLoaded);
  t.op("HandleOnAdOpening", &Admob::HandleOnAdOpening);
  t.op("HandleOnAdClosed", &Admob::HandleOnAdClosed);
  t.op("HandleOnRewardedAdLoaded", &Admob::HandleOnRewardedAdLoaded);
  t.op("HandleOnAdRewarded", &Admob::HandleOnAdRewarded);
  t.op("HandleOnRewardedAdClosed", &Admob::HandleOnRewardedAdClosed);
  t.statics([] { return qe::Json{{"Instance", Admob::Instance.alive()}}; }, [] { Admob::Instance = {}; });
}

}  // namespace quillane
