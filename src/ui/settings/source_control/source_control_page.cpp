#include "ui/settings/source_control/source_control_page.h"

#include "core/settings_enums.h"
#include "jobs/jobs.h"
#include "settings/settings_engine.h"
#include "ui/settings/widgets/small_widgets.h"

namespace qc::ui {

namespace {

QString sc_text(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

constexpr const char* kBranchNamings[] = {"static", "semantic", "custom"};
constexpr const char* kWritingStyles[] = {"repo_conventions", "conventional", "custom"};

const char* writing_style_description(WritingStyle style) {
  switch (style) {
    case WritingStyle::RepoConventions:
      return "In each project, matches recent change descriptions and change request titles.";
    case WritingStyle::Conventional: return "Use Conventional Commit prefixes and keep change request text concise.";
    case WritingStyle::Custom: return "Use your instructions for change descriptions and change requests in every project.";
  }
  return "";
}

}  // namespace

bool source_control_check_due(bool has_git_result, bool checking) { return !has_git_result && !checking; }

SettingRowData git_install_row(const QString& name, const QString& icon, const std::optional<git::ToolCheck>& check) {
  SettingRowData row;
  if (!check) {
    row.kind = SettingRowData::Kind::Line;
    row.label = QStringLiteral("Looking for %1\u2026").arg(name);
    row.holds_row = true;
    return row;
  }
  row.label = name;
  row.description = sc_text(check->status);
  row.leading_icon = icon;
  row.leading_tone = RowPart::Tone::Secondary;
  if (check->version) row.parts.push_back(mono_part(sc_text(*check->version)));
  row.parts.push_back(led_part(QStringLiteral("tool-") + name, check->ok));
  return row;
}

SourceControlPage::SourceControlPage(SourceControlServices services) : services_(std::move(services)) {
  if (!services_.run_checks) services_.run_checks = [] { return git::run_source_control_checks(); };
}

void SourceControlPage::apply_checks(std::pair<git::ToolCheck, git::ToolCheck> checks) {
  git_ = std::move(checks.first);
  gh_ = std::move(checks.second);
  checking_ = false;
}

void SourceControlPage::start_check(PageHost& host) {
  if (checking_) return;
  checking_ = true;
  auto done = [this, &host](std::pair<git::ToolCheck, git::ToolCheck> checks) {
    apply_checks(std::move(checks));
    host.render_page();
  };
  if (jobs::Jobs* jobs = host.jobs())
    jobs->run_long("source-control-check", host.context(), services_.run_checks, std::move(done));
  else
    done(services_.run_checks());
}

std::vector<SettingsSectionData> SourceControlPage::sections(PageHost& host) {
  if (source_control_check_due(git_.has_value(), checking_)) start_check(host);
  const Settings& shown = host.shown_settings();

  SettingsSectionData version;
  version.id = QStringLiteral("source-control");
  version.title = QStringLiteral("Version Control");
  RowPart rescan = button_part(QStringLiteral("rescan-source-control"), QString(), QStringLiteral("icons/refresh-cw.svg"),
                               checking_);
  rescan.tooltip = QStringLiteral("Rescan Git and hosting integrations");
  version.action.push_back(std::move(rescan));
  version.rows.push_back(git_install_row(QStringLiteral("Git"), QStringLiteral("icons/git-branch.svg"), git_));

  SettingsSectionData providers;
  providers.title = QStringLiteral("Source Control Providers");
  providers.rows.push_back(git_install_row(QStringLiteral("GitHub"), QStringLiteral("icons/git-pull-request.svg"), gh_));

  SettingsSectionData text;
  text.id = QStringLiteral("source-control-text-generation");
  text.title = QStringLiteral("Text generation");

  SettingRowData naming = setting_row("worktree-branch-naming", "Worktree branch naming",
                                 "Choose how new worktree branches are named from your first message.", &shown);
  if (shown.branch_naming == BranchNaming::Semantic)
    naming.note = QStringLiteral(
        "The model chooses a prefix that describes the work, such as feat/add-search, fix/login-timeout, or "
        "refactor/auth.");
  naming.parts.push_back(select_part(QStringLiteral("branch-naming"),
                                     {{0, QStringLiteral("Static prefix")},
                                      {1, QStringLiteral("Semantic prefix")},
                                      {2, QStringLiteral("Custom instructions")}},
                                     int(shown.branch_naming)));
  text.rows.push_back(std::move(naming));

  if (shown.branch_naming == BranchNaming::Static) {
    SettingRowData prefix = setting_row("branch-prefix", "Branch prefix",
                                   "For example, quorline or quorline/ produces quorline/add-search. Leave empty for no "
                                   "prefix.", &shown);
    prefix.parts.push_back(input_part(QStringLiteral("branch_prefix"), sc_text(shown.branch_prefix), QString(), 224));
    text.rows.push_back(std::move(prefix));
  } else if (shown.branch_naming == BranchNaming::Custom) {
    SettingRowData instructions = setting_row(
        "branch-naming-instructions", "Branch naming instructions",
        "Appended to the naming prompt. The model returns the complete branch name; no prefix or suffix is added.", &shown);
    instructions.footer.push_back(text_area_part(QStringLiteral("branch_instructions"),
                                                 sc_text(shown.branch_instructions),
                                                 QStringLiteral("Use dorvik/ followed by the issue ID and a short description.")));
    text.rows.push_back(std::move(instructions));
  }

  SettingRowData style = setting_row("source-control-writing-style", "Source control writing style",
                                writing_style_description(shown.writing_style), &shown);
  style.parts.push_back(select_part(QStringLiteral("writing-style"),
                                    {{0, QStringLiteral("Repository conventions")},
                                     {1, QStringLiteral("Conventional Commits")},
                                     {2, QStringLiteral("Custom instructions")}},
                                    int(shown.writing_style)));
  if (shown.writing_style == WritingStyle::Custom)
    style.footer.push_back(text_area_part(QStringLiteral("writing_instructions"), sc_text(shown.writing_instructions),
                                          QStringLiteral("Keep titles concise. Use short bullet points in descriptions.")));
  text.rows.push_back(std::move(style));

  SettingRowData templates = setting_row("follow-change-request-templates", "Follow change request templates",
                                    "Use the repository's template for change request descriptions when available.", &shown);
  templates.parts.push_back(switch_part(QStringLiteral("follow-pr-templates"), shown.follow_pr_templates));
  text.rows.push_back(std::move(templates));

  std::vector<SettingsSectionData> out;
  out.push_back(std::move(version));
  out.push_back(std::move(providers));
  out.push_back(std::move(text));
  return out;
}

bool SourceControlPage::handle(const PageEvent& event, PageHost& host) {
  settings::SettingsEngine* engine = host.engine();
  switch (event.kind) {
    case PageEvent::Kind::Press:
      if (event.part != QLatin1String("rescan-source-control")) return false;
      start_check(host);
      return true;
    case PageEvent::Kind::Choose: {
      if (event.value < 0 || event.value > 2) return false;
      if (event.part == QLatin1String("branch-naming")) {
        if (engine) engine->set_choice("branch_naming", kBranchNamings[event.value]);
        return true;
      }
      if (event.part == QLatin1String("writing-style")) {
        if (engine) engine->set_choice("writing_style", kWritingStyles[event.value]);
        return true;
      }
      return false;
    }
    case PageEvent::Kind::Toggle:
      if (event.part != QLatin1String("follow-pr-templates")) return false;
      if (engine) engine->set_switch("follow_pr_templates", !host.shown_settings().follow_pr_templates);
      return true;
    default: return false;
  }
}

}  // namespace qc::ui
