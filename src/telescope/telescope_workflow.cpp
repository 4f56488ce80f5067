#include "telescope/telescope_workflow.h"

#include <cmath>
#include <cstdio>

#include "astro/precession.h"
#include "astro/time.h"
#include "skydata/settings_table.h"
#include "telescope/slew_guard.h"
#include "view/display_modes.h"
#include "view/timer_ids.h"

namespace celes {

namespace {

constexpr std::uint32_t kCaptionMs = 10000;
using Kind = TelescopePrompts::BoxKind;

double Radians(double degrees) {
    return degrees * kPi / 180.0;
}

// A right ascension brought into 0-2π by whole turns.
double NormalisedRA(double ra) {
    if (!std::isfinite(ra)) return ra;
    ra = std::fmod(ra, kTwoPi);
    if (ra < 0) ra += kTwoPi;
    return ra;
}

double AngleBetween(SkyPoint a, SkyPoint b) {
    const double c =
        std::sin(a.dec) * std::sin(b.dec) + std::cos(a.dec) * std::cos(b.dec) * std::cos(a.ra - b.ra);
    return std::acos(std::max(-1.0, std::min(1.0, c)));
}

// A tapped object counts as the point of a sync only this near the press (the object may be one
// tapped long before).
constexpr double kSyncObjectRadius = 3.0 * kDegToRad;

}  // namespace

TelescopeWorkflow::TelescopeWorkflow(TelescopeHost& host, platform::EventLoop& loop, platform::Clock& clock,
                                     platform::SettingsStore& store, MountLinkMaker maker,
                                     std::string userFolder,
                                     std::function<std::vector<std::string>()> listDevices)
    : host_(host),
      loop_(loop),
      clock_(clock),
      store_(store),
      maker_(std::move(maker)),
      listDevices_(std::move(listDevices)),
      log_(std::move(userFolder)),
      self_(std::make_shared<TelescopeWorkflow*>(this)) {}

TelescopeWorkflow::~TelescopeWorkflow() {
    self_.reset();
    Disarm(loop_, TimerId::TraceTick);
    traceArmed_ = false;
    Disarm(loop_, TimerId::TelescopeWatch);
    panel_.reset();
    telescope_.reset();
}

bool TelescopeWorkflow::ControlOn() const {
    return Settings(store_).readInt(Setting::Option3TsCtrl) == 1;
}

CTelescope& TelescopeWorkflow::Ensure() {
    if (!telescope_) {
        telescope_ = std::make_unique<CTelescope>(TelescopeSettings::Read(store_), loop_, maker_);
        std::weak_ptr<TelescopeWorkflow*> weak = self_;
        telescope_->SetTargetCheck([weak](double ra, double dec) {
            auto self = weak.lock();
            return self ? (*self)->CheckTarget(ra, dec) : SlewCheck{};
        });
        telescope_->SetResultObserver([weak](const MountResult& r) {
            if (auto self = weak.lock()) (*self)->Observe(r);
        });
    }
    return *telescope_;
}

SlewCheck TelescopeWorkflow::CheckTarget(double ra, double dec) {
    // Read at each slew: the settings and the horizon file may have changed since the last one.
    std::string problem;
    const SlewLimits limits = SlewLimits::Read(store_, log_.Folder(), &problem);
    if (!problem.empty()) {
        host_.Caption("地平線ファイルを読めません: " + problem);
        host_.EraseCaptionIn(kCaptionMs);
    }
    return CheckSlewTarget(limits, ra, dec, static_cast<double>(clock_.unixSeconds()), host_.Place());
}

namespace {
SkyOfDate SkyAt(std::int64_t unixSeconds) {
    return MakeSkyOfDate(kCatalogueEpoch, CivilTimeAt(unixSeconds, 0));
}
SkyPoint FromEquatorial(const Equatorial& e) {
    return SkyPoint{e.ra, e.dec};
}
}  // namespace

SkyPoint TelescopeWorkflow::MountFromChart(SkyPoint chart) const {
    return FromEquatorial(
        ApparentFromMeanOfDate(SkyAt(clock_.unixSeconds()), Equatorial{chart.ra, chart.dec}));
}

SkyPoint TelescopeWorkflow::MountFromCatalogue(SkyPoint catalogue) const {
    return FromEquatorial(
        ApparentOfDate(SkyAt(clock_.unixSeconds()), Equatorial{catalogue.ra, catalogue.dec}));
}

SkyPoint TelescopeWorkflow::ChartFromMount(SkyPoint mount) const {
    return FromEquatorial(
        MeanOfDateFromApparent(SkyAt(clock_.unixSeconds()), Equatorial{mount.ra, mount.dec}));
}

SkyPoint TelescopeWorkflow::ChartFromCatalogue(SkyPoint catalogue) const {
    return FromEquatorial(MeanOfDate(SkyAt(clock_.unixSeconds()), Equatorial{catalogue.ra, catalogue.dec}));
}

void TelescopeWorkflow::ToggleControl(std::function<void()> settled) {
    Settings settings(store_);
    if (ControlOn()) {
        settings.writeInt(Setting::Option3TsCtrl, 0);  // the port is left as it is
        if (settled) settled();
        return;
    }
    settings.writeInt(Setting::Option3TsCtrl, 1);
    Ensure();
    // Cancelling the settings dialog takes the switch back: control stays off and the clock is
    // left as it was.
    RunSettings([this, settled = std::move(settled)](bool accepted) {
        if (accepted)
            AfterSwitchOn();
        else
            Settings(store_).writeInt(Setting::Option3TsCtrl, 0);
        if (settled) settled();
    });
}

void TelescopeWorkflow::OptionDialogClosed() {
    if (!ControlOn()) return;
    Ensure();
    RunSettings([this](bool) { AfterSwitchOn(); });
}

void TelescopeWorkflow::AfterSwitchOn() {
    host_.SetTimeToNow();
    if (!host_.ClockFollowing()) {
        host_.SwitchClockFollowingOn();
        host_.ShowBox("自動更新モードを設定しました", Kind::Plain);
    }
}

void TelescopeWorkflow::RunSettings(std::function<void(bool accepted)> then) {
    CTelescope& t = Ensure();
    if (t.PanelBusy() || settingsModel_) return then(true);
    t.SetPanelBusy(true);
    if (t.IsOpen()) t.Disconnect();
    settingsModel_ = std::make_unique<TelescopeSettingsModel>(
        t.Settings(), listDevices_ ? listDevices_() : std::vector<std::string>{});
    std::weak_ptr<TelescopeWorkflow*> weak = self_;
    host_.RunSettingsDialog(*settingsModel_, [weak, then = std::move(then)](bool accepted) {
        if (!weak.lock()) return;
        TelescopeWorkflow& w = **weak.lock();
        if (accepted && w.settingsModel_) {
            TelescopeSettings& s = w.telescope_->Settings();
            if (w.settingsModel_->Accept(s).empty()) s.Write(w.store_);
        }
        w.settingsModel_.reset();
        w.telescope_->SetPanelBusy(false);
        then(accepted);
    });
}

bool TelescopeWorkflow::CanPointHere() {
    if (!ModeHas(host_.Mode(), ModeCapability::Slewable)) {
        host_.ShowBox("この画面では位置計算できません", Kind::Error);
        return false;
    }
    if (!ControlOn()) {
        host_.ShowBox("制御指定をしてください。", Kind::Error);
        return false;
    }
    return true;
}

void TelescopeWorkflow::SlewHere() {
    if (!CanPointHere()) return;
    if (!host_.ClockFollowing()) {
        host_.ShowBox("自動更新になっていません。現在時刻をセットします。もう一度操作してください。",
                      Kind::Error);
        host_.SwitchClockFollowingOn();
        host_.ShowBox("自動更新モードを設定しました", Kind::Plain);
        return;
    }
    // The point is taken now: the view may move while the mount answers.
    const std::optional<SkyPoint> point = host_.PopupPointOnSky();
    SkyPoint chart{-1, -1};
    if (point) chart = SkyPoint{NormalisedRA(point->ra), point->dec};
    StartSlewHere(point ? MountFromChart(chart) : SkyPoint{-1, -1}, chart, false);
}

void TelescopeWorkflow::StartSlewHere(SkyPoint mountTarget, SkyPoint chartTarget, bool confirmed) {
    CTelescope& t = Ensure();
    if (t.PanelBusy()) return;
    t.StopTrace();
    Disarm(loop_, TimerId::TraceTick);
    traceArmed_ = false;
    t.SetPanelBusy(true);
    std::weak_ptr<TelescopeWorkflow*> weak = self_;

    auto slew = [this, &t, mountTarget, chartTarget, confirmed] {
        const SkyPoint target{NormalisedRA(mountTarget.ra), mountTarget.dec};
        if (!std::isfinite(target.ra) || !std::isfinite(target.dec) || !std::isfinite(chartTarget.ra) ||
            !std::isfinite(chartTarget.dec) || chartTarget.ra < 0 || chartTarget.dec < -kPi / 2 ||
            chartTarget.dec > kPi / 2 || target.ra < 0 || target.dec < -kPi / 2 || target.dec > kPi / 2) {
            t.Disconnect();
            t.SetPanelBusy(false);
            host_.ShowBox("計算結果が不正です。もう一度操作してください", Kind::Error);
            host_.Caption("計算エラー");
            return;
        }
        t.SetTargetRA(target.ra);
        t.SetTargetDec(target.dec);
        std::weak_ptr<TelescopeWorkflow*> weak = self_;
        t.SlewToTarget(
            [weak, target, chartTarget](const MountResult& r) {
                if (!weak.lock()) return;
                TelescopeWorkflow& w = **weak.lock();
                CTelescope& t = *w.telescope_;
                t.SetPanelBusy(false);
                if (r.guarded) {
                    // Nothing was sent. The user is told why, or asked when the guard is off.
                    t.Disconnect();
                    w.host_.Caption(r.statusText);
                    w.host_.EraseCaptionIn(kCaptionMs);
                    if (r.askFirst) {
                        w.host_.AskYesNo(r.statusText, [weak, target, chartTarget] {
                            if (auto self = weak.lock()) (*self)->StartSlewHere(target, chartTarget, true);
                        });
                    } else {
                        w.host_.ShowBox(r.statusText, Kind::Error);
                    }
                    return;
                }
                w.host_.ShowBoxes(r);
                if (!r.ok || t.State() != TelescopeState::Ready) {
                    t.Disconnect();
                    w.host_.Caption(r.statusText);
                    return;
                }
                if (t.Settings().traceEnabled == 1) {
                    t.SetTraceRemaining(CTelescope::kTraceBudgetMs);
                    w.host_.Caption("トレース開始");
                    w.BeginTrace(chartTarget);
                } else {
                    t.Disconnect();
                    w.host_.Caption("導入指示完了");
                }
            },
            confirmed);
    };

    auto position = [&t, weak, slew] {
        t.GetPosition(false, [weak, slew](const MountResult& r) {
            if (!weak.lock()) return;
            TelescopeWorkflow& w = **weak.lock();
            CTelescope& t = *w.telescope_;
            w.host_.ShowBoxes(r);
            if (!r.ok) {
                t.Disconnect();
                t.SetPanelBusy(false);
                w.host_.Caption("応答なし");
                w.host_.ShowBox("応答しません", Kind::Error);
                return;
            }
            if (t.State() != TelescopeState::Ready) {
                t.SetPanelBusy(false);
                w.host_.ShowBox("通信制御エラーです。", Kind::Error);
                w.host_.Caption("通信エラー");
                return;
            }
            w.host_.Caption(r.report);
            slew();
        });
    };

    if (t.IsOpen()) return position();
    t.Connect([weak, position](const MountResult& r) {
        if (!weak.lock()) return;
        TelescopeWorkflow& w = **weak.lock();
        if (!r.ok) {
            w.host_.Caption("COMポートエラー");
            w.telescope_->SetPanelBusy(false);
            w.host_.ShowBox("ポートを開けません", Kind::Error);
            return;
        }
        w.Watch();
        position();
    });
}

void TelescopeWorkflow::SyncHere() {
    if (!CanPointHere()) return;
    const std::optional<SkyPoint> point = host_.PopupPointOnSky();
    if (!point || !std::isfinite(point->ra) || !std::isfinite(point->dec)) {
        host_.ShowBox("計算結果が不正です。もう一度操作してください", Kind::Error);
        host_.Caption("計算エラー");
        return;
    }
    const SkyPoint chart{NormalisedRA(point->ra), point->dec};
    SkyPoint target = MountFromChart(chart);
    // A star the user tapped is where the mount points, to the arc second; the pressed point only
    // stands in when no object was tapped there.
    if (auto tapped = host_.LastTapped(); tapped && tapped->ra >= 0) {
        const SkyPoint catalogue{NormalisedRA(tapped->ra), tapped->dec};
        if (AngleBetween(ChartFromCatalogue(catalogue), chart) < kSyncObjectRadius)
            target = MountFromCatalogue(catalogue);
    }
    StartSync(target);
}

void TelescopeWorkflow::StartSync(SkyPoint target) {
    CTelescope& t = Ensure();
    if (t.PanelBusy() || t.Busy()) return;
    t.StopTrace();
    Disarm(loop_, TimerId::TraceTick);
    traceArmed_ = false;
    t.SetPanelBusy(true);
    std::weak_ptr<TelescopeWorkflow*> weak = self_;
    auto sync = [weak, target] {
        if (!weak.lock()) return;
        TelescopeWorkflow& w = **weak.lock();
        CTelescope& t = *w.telescope_;
        t.SetTargetRA(target.ra);
        t.SetTargetDec(target.dec);
        t.SyncToTarget([weak](const MountResult& r) {
            if (!weak.lock()) return;
            TelescopeWorkflow& w = **weak.lock();
            CTelescope& t = *w.telescope_;
            w.host_.ShowBoxes(r);
            if (!r.ok) {
                t.SetPanelBusy(false);
                t.Disconnect();
                const std::string why = r.statusText.empty() ? std::string("応答なし") : r.statusText;
                w.host_.Caption("同期できません: " + why);
                w.host_.ShowBox("同期できません: " + why, Kind::Error);
                return;
            }
            // Read back: the mount's own word on where it now points moves the reticle.
            t.GetPosition(false, [weak](const MountResult& p) {
                if (!weak.lock()) return;
                TelescopeWorkflow& w = **weak.lock();
                CTelescope& t = *w.telescope_;
                t.SetPanelBusy(false);
                if (!p.ok) {
                    t.Disconnect();
                    w.host_.Caption("同期しましたが位置を読めません");
                    return;
                }
                w.TakeFix(p);
                w.host_.Caption("同期しました " + p.report);
                w.host_.EraseCaptionIn(kCaptionMs);
                if (!w.panel_ && t.TraceRemaining() == 0) t.Disconnect();
            });
        });
    };
    if (t.IsOpen()) return sync();
    t.Connect([weak, sync](const MountResult& r) {
        if (!weak.lock()) return;
        TelescopeWorkflow& w = **weak.lock();
        if (!r.ok) {
            w.telescope_->SetPanelBusy(false);
            w.host_.Caption("COMポートエラー");
            w.host_.ShowBox("ポートを開けません", Kind::Error);
            return;
        }
        w.Watch();
        sync();
    });
}

void TelescopeWorkflow::TakeFix(const MountResult& r) {
    MountFix fix;
    fix.apparent = SkyPoint{Radians(r.raDegrees), Radians(r.decDegrees)};
    fix.chart = ChartFromMount(fix.apparent);
    fix.unixSeconds = clock_.unixSeconds();
    mountFix_ = fix;
    if (!lostReason_.empty()) {
        lostReason_.clear();
        host_.SetTelescopeMarkerLost(false);
        if (panel_) panel_->SetLinkLost({});
    }
    host_.DrawTelescopeMarker(fix.chart);
    host_.MountPositionChanged(fix);
}

void TelescopeWorkflow::Watch() {
    if (watching_) return;
    watching_ = true;
    std::weak_ptr<TelescopeWorkflow*> weak = self_;
    ArmOnce(loop_, TimerId::TelescopeWatch, kWatchPeriodMs, [weak] {
        if (auto self = weak.lock()) (*self)->WatchTick();
    });
}

void TelescopeWorkflow::WatchTick() {
    watching_ = false;
    if (!telescope_) return;
    CTelescope& t = *telescope_;
    if (!t.IsOpen()) {
        // Closed by the program: the watch ends. Closed from the other end: the link is lost.
        if (t.State() != TelescopeState::Closed && lostReason_.empty())
            Lost(t.PortText() + " の回線が切れました");
        return;
    }
    if (!lostReason_.empty()) return;  // told once; the user reconnects
    // An exchange under way, or a trace polling on its own: their results tell the watch.
    if (t.Busy() || t.PollBusy() || t.TraceRemaining() > 0 || traceArmed_) return Watch();
    std::weak_ptr<TelescopeWorkflow*> weak = self_;
    watching_ = true;  // no second watch while this poll runs
    t.PollPosition([weak](const MountResult& r) {
        if (!weak.lock()) return;
        TelescopeWorkflow& w = **weak.lock();
        w.watching_ = false;
        if (r.refused) return w.Watch();  // something else began meanwhile
        if (!r.ok) {
            if (w.lostReason_.empty()) w.Lost(!r.failure.empty() ? r.failure : r.report);
            return;
        }
        w.TakeFix(r);
        w.Watch();
    });
}

void TelescopeWorkflow::Observe(const MountResult& r) {
    // A command that found the line cut says so at once, whoever sent it. One the mount left
    // unanswered says so in its own box; the watch's next poll tells whether the mount is gone.
    if (r.ok || r.failure.empty() || !lostReason_.empty() || !telescope_) return;
    if (!telescope_->IsOpen() && telescope_->State() != TelescopeState::Closed) Lost(r.failure);
}

void TelescopeWorkflow::Lost(const std::string& reason) {
    lostReason_ = reason.empty() ? std::string("応答なし") : reason;
    if (mountFix_) mountFix_->lost = true;
    const std::string text = "望遠鏡との接続が切れました: " + lostReason_;
    std::fprintf(stderr, "celes: %s\n", text.c_str());
    host_.Caption(text);
    host_.CancelCaptionErase();
    host_.SetTelescopeMarkerLost(true);
    if (mountFix_) {
        host_.DrawTelescopeMarker(mountFix_->chart);
        host_.MountPositionChanged(*mountFix_);
    }
    if (panel_) panel_->SetLinkLost(text);
    std::weak_ptr<TelescopeWorkflow*> weak = self_;
    host_.AskYesNo(text + "\n再接続しますか？", [weak] {
        if (auto self = weak.lock()) (*self)->Reconnect();
    });
}

void TelescopeWorkflow::Reconnect() {
    CTelescope& t = Ensure();
    if (t.Busy() || t.PanelBusy()) return;
    t.Disconnect();
    host_.Caption("再接続しています...");
    std::weak_ptr<TelescopeWorkflow*> weak = self_;
    t.Connect([weak](const MountResult& r) {
        if (!weak.lock()) return;
        TelescopeWorkflow& w = **weak.lock();
        if (!r.ok) {
            const std::string why = r.statusText.empty() ? std::string("接続出来ません") : r.statusText;
            w.host_.Caption("再接続できません: " + why);
            if (w.panel_) w.panel_->SetLinkLost("再接続できません: " + why);
            return;
        }
        w.lostReason_.clear();
        w.host_.SetTelescopeMarkerLost(false);
        if (w.panel_) w.panel_->SetLinkLost({});
        w.host_.Caption("再接続しました");
        w.host_.EraseCaptionIn(kCaptionMs);
        w.WatchTick();
    });
}

void TelescopeWorkflow::BeginTrace(std::optional<SkyPoint> target) {
    StartTrace(target);
    // The target is shown at once, where the previous trace's circle gives way to it; the squares
    // follow with the first poll.
    if (traceTarget_) host_.DrawTargetMarker(*traceTarget_);
}

void TelescopeWorkflow::StartTrace(std::optional<SkyPoint> target) {
    traceTarget_ = ControlOn() ? target : std::nullopt;
    std::weak_ptr<TelescopeWorkflow*> weak = self_;
    traceArmed_ = true;
    ArmOnce(loop_, TimerId::TraceTick, telescope_->TracePeriod(), [weak] {
        if (auto self = weak.lock()) {
            (*self)->traceArmed_ = false;
            (*self)->TraceTick();
        }
    });
}

void TelescopeWorkflow::TraceTick() {
    if (!ControlOn()) {
        host_.EraseCaptionIn(100);
        return;
    }
    if (!telescope_) return;
    // A panel command under way keeps the line: this tick waits for the next period.
    if (telescope_->Busy() && telescope_->TraceRemaining() > 0) return StartTrace(traceTarget_);
    std::weak_ptr<TelescopeWorkflow*> weak = self_;
    telescope_->TracePoll([weak](const MountResult& r) {
        if (!weak.lock()) return;
        TelescopeWorkflow& w = **weak.lock();
        if (!r.ok) {
            w.host_.Caption(w.lostReason_.empty() ? "トレース終了"
                                                  : "望遠鏡との接続が切れました: " + w.lostReason_);
            if (w.lostReason_.empty()) w.host_.EraseCaptionIn(kCaptionMs);
            return;
        }
        w.host_.Caption("トレース中");
        if (w.traceTarget_) w.host_.DrawTargetMarker(*w.traceTarget_);
        w.TakeFix(r);
        w.StartTrace(w.traceTarget_);
    });
}

void TelescopeWorkflow::OpenPanel() {
    if (panel_) return;  // one panel at a time
    CTelescope& t = Ensure();
    PanelTarget target;
    if (auto tapped = host_.LastTapped()) {
        target = *tapped;
        target.ra = NormalisedRA(target.ra);
    }
    const ViewMode mode = host_.Mode();
    if (!ModeHas(mode, ModeCapability::Tappable)) {
        target.ra = -1.0;
        target.dec = -1.0;
    }
    // The record holds the catalogue place; the chart draws it as of date, and the mount is sent its
    // apparent place of date.
    std::optional<SkyPoint> traceTarget;
    if (target.ra >= 0) {
        const SkyPoint catalogue{target.ra, target.dec};
        traceTarget = ChartFromCatalogue(catalogue);
        const SkyPoint mount = MountFromCatalogue(catalogue);
        target.ra = mount.ra;
        target.dec = mount.dec;
    }
    Disarm(loop_, TimerId::TraceTick);
    traceArmed_ = false;
    panel_ = std::make_unique<TelescopePanel>(t, host_, clock_, host_.Place(), target);
    panelTraceStarted_ = false;
    std::weak_ptr<TelescopeWorkflow*> weak = self_;
    panel_->onSlewAccepted = [weak, traceTarget] {
        if (auto self = weak.lock()) (*self)->PanelSlewAccepted(traceTarget);
    };
    panel_->onConnected = [weak] {
        if (auto self = weak.lock()) (*self)->Watch();
    };
    panel_->onPositionRead = [weak](const MountResult& r) {
        if (auto self = weak.lock()) (*self)->TakeFix(r);
    };
    if (!lostReason_.empty()) panel_->SetLinkLost("望遠鏡との接続が切れました: " + lostReason_);
    host_.RunPanel(*panel_, [weak] {
        if (!weak.lock()) return;
        TelescopeWorkflow& w = **weak.lock();
        CTelescope& t = *w.telescope_;
        t.SetPanelBusy(false);
        // The panel object goes once control is back in the loop: this call may come from its widget.
        w.loop_.post([panel = std::shared_ptr<TelescopePanel>(w.panel_.release())] {});
        // A trace begun by an accepted slew keeps the line open until it ends.
        if (!(w.panelTraceStarted_ && t.TraceRemaining() > 0 && t.IsOpen())) t.Disconnect();
        w.panelTraceStarted_ = false;
    });
}

void TelescopeWorkflow::PanelSlewAccepted(std::optional<SkyPoint> traceTarget) {
    CTelescope& t = *telescope_;
    // The trace and the log begin as the mount takes the slew, whether the panel stays open or not.
    if (panel_ && !panel_->LogLine().empty()) AppendLog(panel_->LogLine());
    if (t.State() == TelescopeState::Ready && t.IsOpen()) {
        t.SetTraceRemaining(CTelescope::kTraceBudgetMs);
        panelTraceStarted_ = true;
        host_.Caption("トレース中");
        BeginTrace(traceTarget);
    }
}

void TelescopeWorkflow::AppendLog(const std::string& line) {
    log_.Append(line);
    if (log_.FailureToReport()) {
        host_.Caption("導入履歴を書き込めません");
        host_.EraseCaptionIn(kCaptionMs);
    }
}

void TelescopeWorkflow::CheckPosition() {
    if (!ControlOn()) {
        host_.ShowBox("望遠鏡制御の設定がありません", Kind::Error);
        return;
    }
    CTelescope& t = Ensure();
    if (t.PanelBusy() || t.IsOpen() || t.Busy()) return;
    t.SetPanelBusy(true);
    std::weak_ptr<TelescopeWorkflow*> weak = self_;
    t.Connect([weak](const MountResult& r) {
        if (!weak.lock()) return;
        TelescopeWorkflow& w = **weak.lock();
        CTelescope& t = *w.telescope_;
        if (!r.ok) {
            t.SetPanelBusy(false);
            w.host_.ShowBox("ポートを開けません", Kind::Error);
            return;
        }
        t.GetPosition(false, [weak](const MountResult& p) {
            if (!weak.lock()) return;
            TelescopeWorkflow& w = **weak.lock();
            CTelescope& t = *w.telescope_;
            t.Disconnect();
            t.SetPanelBusy(false);
            w.host_.ShowBoxes(p);
            if (!p.ok) {
                w.host_.ShowBox("応答しません", Kind::Error);
                return;
            }
            w.TakeFix(p);
            w.host_.EraseCaptionIn(kCaptionMs);
        });
    });
}

void TelescopeWorkflow::Prepare(std::function<void(bool)> then) {
    CTelescope& t = Ensure();
    if (t.IsOpen() || t.State() != TelescopeState::Closed) {
        if (t.TraceRemaining() != 0) {
            t.StopTrace();
            Disarm(loop_, TimerId::TraceTick);
            traceArmed_ = false;
        }
        // An exchange in flight belongs to someone else (the panel, a slew); this press is refused.
        if (t.Busy() || t.PanelBusy()) return then(false);
        t.Disconnect();
    }
    std::weak_ptr<TelescopeWorkflow*> weak = self_;
    t.Connect([weak, then = std::move(then)](const MountResult& r) {
        if (!weak.lock()) return;
        TelescopeWorkflow& w = **weak.lock();
        if (!r.ok) {
            w.host_.Caption("接続出来ません.");
            w.host_.EraseCaptionIn(kCaptionMs);
            return then(false);
        }
        w.host_.Caption("接続しました.");
        w.host_.CancelCaptionErase();
        then(true);
    });
}

void TelescopeWorkflow::Move(MountDirection d) {
    switch (d) {
        case MountDirection::Left:
            return Nudge('e', 0, "左回転     　　　", "移動指示失敗");
        case MountDirection::Right:
            return Nudge('w', 0, "右回転     　　　", "移動指示失敗");
        case MountDirection::Up:
            return Nudge('n', 0, "高位置へ     　　　", "移動指示失敗");
        case MountDirection::Down:
            return Nudge('s', 0, "低位置へ     　　　", "移動指示失敗");
    }
}

void TelescopeWorkflow::SetSpeed(MountSpeed speed) {
    if (speed == MountSpeed::Fast)
        Nudge(0, 4, "高速設定　　　", "高速コマンド失敗");
    else
        Nudge(0, 2, "低速設定　　　", "低速コマンド失敗");
}

void TelescopeWorkflow::Nudge(char direction, int rate, std::string caption, std::string failed) {
    if (!ControlOn()) return;
    std::weak_ptr<TelescopeWorkflow*> weak = self_;
    Prepare([weak, direction, rate, caption, failed](bool connected) {
        if (!connected || !weak.lock()) return;
        TelescopeWorkflow& w = **weak.lock();
        auto finished = [weak, direction, caption, failed](const MountResult& r) {
            if (!weak.lock()) return;
            TelescopeWorkflow& w = **weak.lock();
            w.telescope_->Disconnect();  // a bar button never leaves the port open
            w.host_.ShowBoxes(r);
            w.host_.Caption(r.ok ? caption : failed);
            w.host_.EraseCaptionIn(kCaptionMs);
            if (direction && r.ok) w.host_.CheckPositionSoon();  // the mark follows
        };
        if (direction)
            w.telescope_->MovePulse(direction, finished);
        else
            w.telescope_->SetSlewRate(rate, finished);
    });
}

}  // namespace celes
