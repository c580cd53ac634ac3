/*
 * Binds each byte of one SetupRecord to a fixed form, and every user action writes its byte into
 * the record at once. Three tables are built once: choices_ holds radio buttons that each store a
 * fixed value in a byte, values_ holds spin groups with a value memo and an optional tick box, and
 * otherButtons_ holds the buttons of the packed bytes 0 and 13. The Present functions read bytes
 * and set controls, while the Store functions read controls and write bytes. Byte 13's two parts
 * are kept in integralValueMode_ and altitudeAnnouncementIndex_ between user actions.
 */
#include "SetupEditor.h"

#include "ui_SetupEditor.h"
#include "widgets/GroupFrames.h"
#include "widgets/RadioButton.h"
#include "widgets/UpDown.h"
#include "widgets/ValueMemo.h"
#include "widgets/WindowFont.h"

#include <QCheckBox>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>

#include <array>

namespace vx {

namespace {

// The client area the 19 groups need.
constexpr int kClientWidth = 860;
constexpr int kClientHeight = 800;

// Presentation order: Setup 1 to Setup 18, then the optional setups.
constexpr std::array<std::size_t, kSetupRecordSize> kPresentationOrder = {
    1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 0, 19};

// Read on each call, so the value memos follow the system locale's decimal separator, for example
// "," under a German locale.
std::string SystemDecimalPoint() {
    return QLocale::system().decimalPoint().toStdString();
}

} // namespace

SetupEditor::SetupEditor(SetupRecord& record, QWidget* parent)
    : QWidget(parent), record_(record), ui_(std::make_unique<Ui::SetupEditorForm>()) {
    // Must come first: ApplyFonts searches the form's children, and BuildTables takes its widget
    // pointers from ui_.
    ui_->setupUi(this);
    setFixedSize(kClientWidth, kClientHeight);
    // The second "Warnschwelle" (Label14) lies behind this group box and must not show through.
    ui_->GroupBox1->setAutoFillBackground(true);
    ApplyFonts();
    // The tables must exist before ConnectHandlers walks them. The spin ranges and start positions
    // are also set here, before any handler is connected.
    BuildTables();
    ConnectHandlers();
}

SetupEditor::~SetupEditor() = default;

void SetupEditor::ApplyFonts() {
    setFont(ui::WindowFont(10, false));
    // Only group boxes placed directly on the editor are visited. Widgets nested deeper get no
    // font of their own here.
    for (QGroupBox* group : findChildren<QGroupBox*>(QString(), Qt::FindDirectChildrenOnly)) {
        const QString name = group->objectName();
        // GroupBox1 and GroupBox2 use 12 pixels for their contents and every other group uses 11.
        // GroupBox14's bold title is the one exception at 10, while its contents still get 11.
        int pixels =
            name == QLatin1String("GroupBox2") || name == QLatin1String("GroupBox1") ? 12 : 11;
        group->setFont(ui::WindowFont(name == QLatin1String("GroupBox14") ? 10 : pixels, true));
        // Each direct child takes its group's size, and only the value memos are bold.
        for (QWidget* child : group->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            child->setFont(ui::WindowFont(pixels, qobject_cast<ui::ValueMemo*>(child) != nullptr));
    }
    // The pulse set and the hidden label stand in the optional setups' group.
    for (QWidget* w : std::initializer_list<QWidget*>{ui_->RadioButton34, ui_->RadioButton35,
                                                      ui_->RadioButton36, ui_->Label14})
        w->setFont(ui::WindowFont(12, false));
    // Runs after every font is set, so each label is sized to the font it finally shows.
    for (QLabel* label : findChildren<QLabel*>())
        label->adjustSize();
    ui::UseEtchedGroupFrames(this);
}

// Every control of the form: which byte it writes and which handler runs for it.
void SetupEditor::BuildTables() {
    auto& f = *ui_;
    using S = SetupEditor;
    // Each row is a button, a byte, the value it stores and its handler. Buttons sharing a byte
    // form one set; for byte 15, RadioButton26 stores 1 and RadioButton27 stores 0. PresentChoice
    // selects the button whose value equals the byte.
    choices_ = {
        {f.RadioButton1, 4, 1, &S::RadioButton1Click},
        {f.RadioButton2, 4, 2, &S::RadioButton2Click},
        {f.RadioButton30, 4, 3, &S::RadioButton30Click},
        {f.RadioButton31, 4, 4, &S::RadioButton31Click},
        {f.RadioButton32, 4, 5, &S::RadioButton32Click},
        {f.RadioButton33, 4, 6, &S::RadioButton33Click},
        {f.RadioButton3, 5, 1, &S::RadioButton3Click},
        {f.RadioButton4, 5, 2, &S::RadioButton4Click},
        {f.RadioButton5, 5, 3, &S::RadioButton5Click},
        {f.RadioButton29, 5, 4, &S::RadioButton29Click},
        {f.RadioButton6, 8, 0, &S::RadioButton6Click},
        {f.RadioButton7, 8, 1, &S::RadioButton7Click},
        {f.RadioButton8, 8, 2, &S::RadioButton8Click},
        {f.RadioButton9, 8, 3, &S::RadioButton9Click},
        {f.RadioButton10, 8, 4, &S::RadioButton10Click},
        {f.RadioButton11, 9, 0, &S::RadioButton11Click},
        {f.RadioButton12, 9, 1, &S::RadioButton12Click},
        {f.RadioButton13, 9, 2, &S::RadioButton13Click},
        {f.RadioButton14, 9, 3, &S::RadioButton14Click},
        {f.RadioButton15, 9, 4, &S::RadioButton15Click},
        {f.RadioButton16, 9, 5, &S::RadioButton16Click},
        {f.RadioButton19, 10, 0, &S::RadioButton19Click},
        {f.RadioButton17, 10, 1, &S::RadioButton17Click},
        {f.RadioButton18, 10, 2, &S::RadioButton18Click},
        {f.RadioButton20, 10, 3, &S::RadioButton20Click},
        {f.RadioButton28, 10, 4, &S::RadioButton28Click},
        {f.RadioButton23, 14, 1, &S::RadioButton23Click},
        {f.RadioButton24, 14, 2, &S::RadioButton24Click},
        {f.RadioButton25, 14, 3, &S::RadioButton25Click},
        {f.RadioButton41, 14, 4, &S::RadioButton41Click},
        {f.RadioButton26, 15, 1, &S::RadioButton26Click},
        {f.RadioButton27, 15, 0, &S::RadioButton27Click},
        {f.RadioButton34, 19, 0, &S::RadioButton34Click},
        {f.RadioButton35, 19, 1, &S::RadioButton35Click},
        {f.RadioButton36, 19, 2, &S::RadioButton36Click},
    };
    // Looks up the group row of the byte. Groups without a tick box pass nullptr for both the box
    // and its handler, and ConnectHandlers skips such a box.
    auto value = [](std::size_t byteIndex, ui::UpDown* spin, ui::ValueMemo* memo, QCheckBox* box,
                    Handler spinHandler, Handler boxHandler) {
        return ValueControls{ValueGroupOfByte(byteIndex), spin, memo, box, spinHandler, boxHandler};
    };
    // Twelve rows: bytes 0, 1, 2, 3, 6, 7, 11, 12, 13, 16, 17 and 18. Bytes 0, 13 and 17 are
    // packed and have their own Present and Store functions. Their rows still supply the spin
    // ranges and the memo that ShowValue writes to.
    values_ = {
        value(0, f.UpDown1, f.Memo2, nullptr, &S::UpDown1Click, nullptr),
        value(1, f.UpDown2, f.Memo3, nullptr, &S::UpDown2Click, nullptr),
        value(2, f.UpDown3, f.Memo4, nullptr, &S::UpDown3Click, nullptr),
        value(3, f.UpDown4, f.Memo5, f.CheckBox1, &S::UpDown4Click, &S::CheckBox1Click),
        value(6, f.UpDown5, f.Memo6, nullptr, &S::UpDown5Click, nullptr),
        value(7, f.UpDown6, f.Memo7, nullptr, &S::UpDown6Click, nullptr),
        value(11, f.UpDown7, f.Memo8, f.CheckBox2, &S::UpDown7Click, &S::CheckBox2Click),
        value(12, f.UpDown8, f.Memo9, f.CheckBox3, &S::UpDown8Click, &S::CheckBox3Click),
        value(13, f.UpDown9, f.Memo10, f.CheckBox4, &S::UpDown9Click, &S::CheckBox4Click),
        value(16, f.UpDown10, f.Memo13, nullptr, &S::UpDown10Click, nullptr),
        value(17, f.UpDown11, f.Memo14, f.CheckBox6, &S::UpDown11Click, &S::CheckBox6Click),
        value(18, f.UpDown12, f.Memo15, f.CheckBox5, &S::UpDown12Click, &S::CheckBox5Click),
    };
    // These buttons set parts of the packed bytes 0 and 13 rather than a whole byte. Because they
    // are not in choices_, PresentChoice and ChoiceClicked never touch them.
    otherButtons_ = {
        {f.RadioButton40, &S::RadioButton40Click}, {f.RadioButton37, &S::RadioButton37Click},
        {f.RadioButton38, &S::RadioButton38Click}, {f.RadioButton39, &S::RadioButton39Click},
        {f.RadioButton21, &S::RadioButton21Click}, {f.RadioButton22, &S::RadioButton22Click},
    };
    // Gives each spin its group's range, step and start position. The form therefore shows the
    // start values until a record is presented.
    for (const ValueControls& controls : values_) {
        const ValueGroup& group = *controls.group;
        controls.spin->setMin(group.minimum);
        controls.spin->setMax(group.maximum);
        controls.spin->setIncrement(group.increment);
        controls.spin->setPosition(group.start);
    }
}

// Each control calls the member function listed in its table row. Check boxes use clicked, which
// Qt emits only for user clicks, not for setChecked, so presentation does not reach these handlers
// through the boxes.
void SetupEditor::ConnectHandlers() {
    for (const ValueControls& controls : values_) {
        connect(controls.spin, &ui::UpDown::Click, this, controls.spinHandler);
        if (controls.box)
            connect(controls.box, &QCheckBox::clicked, this, controls.boxHandler);
    }
    for (const Choice& choice : choices_)
        connect(choice.button, &ui::RadioButton::Click, this, choice.handler);
    for (const auto& [button, handler] : otherButtons_)
        connect(button, &ui::RadioButton::Click, this, handler);
}

// Linear search over the twelve rows, matched on the group's byte index.
const SetupEditor::ValueControls& SetupEditor::Controls(std::size_t byteIndex) const {
    for (const ValueControls& controls : values_) {
        if (controls.group->byteIndex == byteIndex)
            return controls;
    }
    return values_.front(); // every byte asked for has its row
}

// ---- Presentation: sets controls only, never a byte, never a handler ----

void SetupEditor::ApplySetupToForm() {
    for (std::size_t index : kPresentationOrder)
        Present(index);
}

void SetupEditor::ApplySetupAfterFirmwareChoice() {
    for (std::size_t index : kPresentationOrder) {
        // Byte 13 is the only byte this pass writes: SwitchOffAltitudeAnnouncement rebuilds it
        // from the kept value mode.
        if (index == 13)
            SwitchOffAltitudeAnnouncement();
        else
            Present(index);
    }
}

// Bytes 0, 13 and 17 pack several settings and have their own presenters. Any other byte with a
// value group goes to its spin group, and the rest are treated as choice bytes.
void SetupEditor::Present(std::size_t index) {
    switch (index) {
    case 0:
        return PresentOptionFlags();
    case 13:
        return PresentIntegralVarioAnnouncements();
    case 17:
        return PresentMotorBatteryCapacity();
    default:
        if (ValueGroupOfByte(index))
            return PresentValue(Controls(index));
        return PresentChoice(index);
    }
}

void SetupEditor::PresentSpin(const ValueControls& controls, std::uint8_t value) {
    controls.spin->setPosition(value); // held at the nearer end; the text shows the value itself
    ShowValue(controls, value);
}

// In a group with a box, IsOff decides what is shown. When the byte is off, the box is ticked, the
// memo is emptied and the spin is left where it stands.
void SetupEditor::PresentValue(const ValueControls& controls) {
    const std::uint8_t value = Byte(controls.group->byteIndex);
    if (controls.group->offBox == OffBox::None)
        return PresentSpin(controls, value);
    const bool isOff = IsOff(*controls.group, value);
    controls.box->setChecked(isOff);
    if (isOff) {
        controls.memo->clear();
        return;
    }
    PresentSpin(controls, value);
}

void SetupEditor::PresentChoice(std::size_t index) {
    // Example: byte 8 holding 2 selects RadioButton8, and byte 9 holding 5 selects RadioButton16.
    const std::uint8_t value = SetupByte(record_, index);
    // A value without a button leaves the earlier selection standing.
    for (const Choice& choice : choices_)
        if (choice.byteIndex == index && choice.value == value)
            choice.button->SetSelected(true);
}

void SetupEditor::PresentOptionFlags() {
    auto& f = *ui_;
    const std::uint8_t value = record_.OptionFlags;
    // Byte 0 packs the warning level with the output bits; its row is UpDown1 with Memo2.
    PresentSpin(Controls(0), binding::WarningLevel(value));
    // "No output" is selected only when no output bit is set.
    f.RadioButton40->SetSelected(!binding::HasSerialOutput(value));
    // With several output bits set, the last selection wins: the highest bit is shown.
    f.RadioButton37->SetSelected((value & binding::kNmeaBit) != 0);
    f.RadioButton38->SetSelected((value & binding::kLogViewBit) != 0);
    f.RadioButton39->SetSelected((value & binding::kSkyNavBit) != 0);
}

void SetupEditor::PresentIntegralVarioAnnouncements() {
    auto& f = *ui_;
    const std::uint8_t value = record_.IntegralVarioAnnouncements;
    // Both parts are cached because the mode buttons and the altitude controls each rebuild byte
    // 13 from the two parts together.
    const IntegralVarioParts parts = SplitIntegralVarioAnnouncements(value);
    integralValueMode_ = parts.IntegralValueMode;
    altitudeAnnouncementIndex_ = parts.AltitudeAnnouncementIndex;
    // A mode other than 1 or 2 selects neither button, so the earlier selection stays.
    if (integralValueMode_ == 1)
        f.RadioButton21->SetSelected(true);
    else if (integralValueMode_ == 2)
        f.RadioButton22->SetSelected(true);
    f.UpDown9->setPosition(altitudeAnnouncementIndex_);
    // The box is ticked exactly when an additional announcement is set, that is, when the index is
    // 1 or more.
    f.CheckBox4->setChecked(altitudeAnnouncementIndex_ >= 1);
    ShowAltitudeAnnouncementStep(altitudeAnnouncementIndex_);
}

void SetupEditor::PresentMotorBatteryCapacity() {
    auto& f = *ui_;
    const std::uint8_t value = record_.MotorBatteryCapacity;
    // Byte 17 packs the capacity with a percent flag, and the two are unpacked separately.
    const int capacity = binding::Capacity(value);
    f.UpDown11->setPosition(capacity);
    if (value != 0)
        ShowValue(Controls(17), capacity);
    else
        f.Memo14->clear(); // no capacity given: as at start-up
    // The percent box is set whether or not a capacity is given.
    f.CheckBox6->setChecked(binding::CapacityInPercent(value));
}

// The firmware command keeps the value mode and switches the additional announcement off.
void SetupEditor::SwitchOffAltitudeAnnouncement() {
    auto& f = *ui_;
    f.UpDown9->setPosition(altitudeAnnouncementIndex_);
    altitudeAnnouncementIndex_ = 0;
    f.CheckBox4->setChecked(false);
    ShowAltitudeAnnouncementStep(altitudeAnnouncementIndex_);
    // Writes byte 13 from the kept value mode and index 0.
    StoreIntegralVarioAnnouncements();
}

void SetupEditor::ShowAltitudeAnnouncementStep(int index) {
    const int step = binding::AltitudeAnnouncementStep(index);
    // A negative step leaves Memo10 unchanged.
    if (step == 0)
        ui_->Memo10->clear();
    else if (step > 0)
        ui_->Memo10->setText(QString::number(step));
}

int SetupEditor::IntegralValueMode() const {
    return integralValueMode_;
}

int SetupEditor::AltitudeAnnouncementIndex() const {
    return altitudeAnnouncementIndex_;
}

// ---- What the handlers share ----

std::uint8_t& SetupEditor::Byte(std::size_t index) {
    // A reference into record_: reads and writes go straight to the record, with no copy in
    // between.
    return SetupByte(record_, index);
}

void SetupEditor::Store(std::size_t index, int value) {
    // The int is narrowed to the byte through binding::LowByte.
    Byte(index) = binding::LowByte(value);
}

void SetupEditor::ShowValue(const ValueControls& controls, int value) {
    controls.memo->setText(QString::fromStdString(
        binding::ValueText(value, controls.group->scale, SystemDecimalPoint())));
}

// The memo shows the same position that was just stored, so the display and the byte agree.
void SetupEditor::StoreSpin(const ValueControls& controls) {
    Store(controls.group->byteIndex, controls.spin->position());
    ShowValue(controls, controls.spin->position());
}

// Writes the group's offValue and empties the memo. This matches what PresentValue shows for an
// off byte.
void SetupEditor::StoreOff(const ValueControls& controls) {
    Store(controls.group->byteIndex, controls.group->offValue);
    controls.memo->clear();
}

// A spin arrow of a group: its position goes into the byte unless the box says "keine Ansage".
void SetupEditor::SpinMoved(std::size_t byteIndex) {
    const ValueControls& controls = Controls(byteIndex);
    // While the group's box is ticked, moving the spin keeps writing the off value, and the spin's
    // position goes nowhere.
    if (controls.group->offBox != OffBox::None && controls.box->isChecked())
        return StoreOff(controls);
    StoreSpin(controls);
}

// The "keine Ansage" box of a group, as its row says.
void SetupEditor::BoxClicked(std::size_t byteIndex) {
    // How a box acts depends on its group row. RestoresStart returns the spin to its start and
    // stores it when unticked. RestartsSpin stores off when ticked, only redisplays the byte when
    // unticked, and resets the spin either way. TakesSpin behaves like a spin arrow.
    const ValueControls& controls = Controls(byteIndex);
    const bool off = controls.box->isChecked();
    switch (controls.group->offBox) {
    case OffBox::None:
        return;
    case OffBox::RestoresStart:
        if (off)
            return StoreOff(controls);
        controls.spin->setPosition(controls.group->start);
        return StoreSpin(controls);
    case OffBox::RestartsSpin:
        // Unticking keeps the byte (0 after a tick) and shows it; the spin starts over either way.
        if (off)
            StoreOff(controls);
        else
            ShowValue(controls, Byte(byteIndex));
        // The spin is reset without storing, so the byte keeps the value handled just above.
        controls.spin->setPosition(controls.group->start);
        return;
    case OffBox::TakesSpin:
        return SpinMoved(byteIndex);
    }
}

void SetupEditor::ChoiceClicked(const ui::RadioButton* button) {
    for (const Choice& choice : choices_) {
        if (choice.button != button)
            continue;
        // binding::StoreChoice writes the value. When it names a byte whose group must go off,
        // that group's box is ticked and handled as though the user had clicked it, so its byte
        // and memo follow. The named byte must have a row with a box.
        if (const auto switchedOff =
                binding::StoreChoice(record_, choice.byteIndex, binding::LowByte(choice.value))) {
            Controls(*switchedOff).box->setChecked(true);
            BoxClicked(*switchedOff);
        }
    }
}

// Rebuilds all of byte 0 from the warning-level spin and the three output flags.
void SetupEditor::StoreOptionFlags(bool nmea, bool logView, bool skyNav) {
    const int level = ui_->UpDown1->position();
    record_.OptionFlags = binding::OptionFlags(level, nmea, logView, skyNav);
    ShowValue(Controls(0), level);
}

void SetupEditor::StoreIntegralVarioAnnouncements() {
    record_.IntegralVarioAnnouncements =
        CombineIntegralVarioAnnouncements(altitudeAnnouncementIndex_, integralValueMode_);
}

void SetupEditor::StoreAltitudeAnnouncement() {
    // An unticked box gives index 0, which switches the announcement off while the spin keeps its
    // position for a later tick.
    altitudeAnnouncementIndex_ = ui_->CheckBox4->isChecked() ? ui_->UpDown9->position() : 0;
    ShowAltitudeAnnouncementStep(altitudeAnnouncementIndex_);
    StoreIntegralVarioAnnouncements();
}

void SetupEditor::StoreMotorBatteryCapacity() {
    const int capacity = ui_->UpDown11->position();
    // Capacity and percent flag are packed together, so either control rewrites the whole byte.
    record_.MotorBatteryCapacity =
        binding::MotorBatteryCapacity(capacity, ui_->CheckBox6->isChecked());
    ShowValue(Controls(17), capacity);
}

// ---- Optional setups ----

void SetupEditor::UpDown1Click() {
    // The current button states are passed, so changing the warning level keeps the selected
    // output.
    StoreOptionFlags(ui_->RadioButton37->isChecked(), ui_->RadioButton38->isChecked(),
                     ui_->RadioButton39->isChecked());
}
void SetupEditor::RadioButton40Click() {
    // Each output button passes exactly one flag, or none for "no output", so at most one output
    // bit is set.
    StoreOptionFlags(false, false, false);
}
void SetupEditor::RadioButton37Click() {
    StoreOptionFlags(true, false, false);
}
void SetupEditor::RadioButton38Click() {
    StoreOptionFlags(false, true, false);
}
void SetupEditor::RadioButton39Click() {
    StoreOptionFlags(false, false, true);
}
void SetupEditor::RadioButton34Click() {
    ChoiceClicked(ui_->RadioButton34);
}
void SetupEditor::RadioButton35Click() {
    ChoiceClicked(ui_->RadioButton35);
}
void SetupEditor::RadioButton36Click() {
    ChoiceClicked(ui_->RadioButton36);
}

// ---- Setups 1 to 5 and 8 ----

void SetupEditor::UpDown2Click() {
    SpinMoved(1);
}
void SetupEditor::UpDown3Click() {
    SpinMoved(2);
}

void SetupEditor::CheckBox1Click() {
    BoxClicked(3);
}

void SetupEditor::UpDown4Click() {
    SpinMoved(3);
}

void SetupEditor::RadioButton1Click() {
    ChoiceClicked(ui_->RadioButton1);
}
void SetupEditor::RadioButton2Click() {
    ChoiceClicked(ui_->RadioButton2);
}
void SetupEditor::RadioButton30Click() {
    ChoiceClicked(ui_->RadioButton30);
}
void SetupEditor::RadioButton31Click() {
    ChoiceClicked(ui_->RadioButton31);
}
void SetupEditor::RadioButton32Click() {
    ChoiceClicked(ui_->RadioButton32);
}
void SetupEditor::RadioButton33Click() {
    ChoiceClicked(ui_->RadioButton33);
}
void SetupEditor::RadioButton3Click() {
    ChoiceClicked(ui_->RadioButton3);
}
void SetupEditor::RadioButton4Click() {
    ChoiceClicked(ui_->RadioButton4);
}
void SetupEditor::RadioButton5Click() {
    ChoiceClicked(ui_->RadioButton5);
}
void SetupEditor::RadioButton29Click() {
    ChoiceClicked(ui_->RadioButton29);
}
void SetupEditor::RadioButton6Click() {
    ChoiceClicked(ui_->RadioButton6);
}
void SetupEditor::RadioButton7Click() {
    ChoiceClicked(ui_->RadioButton7);
}
void SetupEditor::RadioButton8Click() {
    ChoiceClicked(ui_->RadioButton8);
}
void SetupEditor::RadioButton9Click() {
    ChoiceClicked(ui_->RadioButton9);
}
void SetupEditor::RadioButton10Click() {
    ChoiceClicked(ui_->RadioButton10);
}

// ---- Setup 13 ----

void SetupEditor::RadioButton21Click() {
    // Only the value mode changes; the altitude index kept from earlier is reused.
    integralValueMode_ = 1;
    StoreIntegralVarioAnnouncements();
}
void SetupEditor::RadioButton22Click() {
    integralValueMode_ = 2;
    StoreIntegralVarioAnnouncements();
}
// The spin and its box both go through StoreAltitudeAnnouncement rather than SpinMoved, because
// byte 13 is packed.
void SetupEditor::UpDown9Click() {
    StoreAltitudeAnnouncement();
}
void SetupEditor::CheckBox4Click() {
    StoreAltitudeAnnouncement();
}

// ---- Setups 6, 7, 9 to 12 and 14 to 18 ----

void SetupEditor::UpDown5Click() {
    SpinMoved(6);
}
void SetupEditor::UpDown6Click() {
    SpinMoved(7);
}

// "Betrieb ohne Stromsensor" also switches off the motor-battery voltage alarm.
void SetupEditor::RadioButton11Click() {
    ChoiceClicked(ui_->RadioButton11);
}
void SetupEditor::RadioButton12Click() {
    ChoiceClicked(ui_->RadioButton12);
}
void SetupEditor::RadioButton13Click() {
    ChoiceClicked(ui_->RadioButton13);
}
void SetupEditor::RadioButton14Click() {
    ChoiceClicked(ui_->RadioButton14);
}
void SetupEditor::RadioButton15Click() {
    ChoiceClicked(ui_->RadioButton15);
}
void SetupEditor::RadioButton16Click() {
    ChoiceClicked(ui_->RadioButton16);
}
void SetupEditor::RadioButton19Click() {
    ChoiceClicked(ui_->RadioButton19);
}
void SetupEditor::RadioButton17Click() {
    ChoiceClicked(ui_->RadioButton17);
}
void SetupEditor::RadioButton18Click() {
    ChoiceClicked(ui_->RadioButton18);
}
void SetupEditor::RadioButton20Click() {
    ChoiceClicked(ui_->RadioButton20);
}
void SetupEditor::RadioButton28Click() {
    ChoiceClicked(ui_->RadioButton28);
}

void SetupEditor::CheckBox2Click() {
    BoxClicked(11);
}
void SetupEditor::UpDown7Click() {
    SpinMoved(11);
}
void SetupEditor::CheckBox3Click() {
    BoxClicked(12);
}
void SetupEditor::UpDown8Click() {
    SpinMoved(12);
}

void SetupEditor::RadioButton23Click() {
    ChoiceClicked(ui_->RadioButton23);
}
void SetupEditor::RadioButton24Click() {
    ChoiceClicked(ui_->RadioButton24);
}
void SetupEditor::RadioButton25Click() {
    ChoiceClicked(ui_->RadioButton25);
}
void SetupEditor::RadioButton41Click() {
    ChoiceClicked(ui_->RadioButton41);
}
void SetupEditor::RadioButton26Click() {
    ChoiceClicked(ui_->RadioButton26);
}
void SetupEditor::RadioButton27Click() {
    ChoiceClicked(ui_->RadioButton27);
}

void SetupEditor::UpDown10Click() {
    SpinMoved(16);
}
// Both controls of byte 17 rebuild the packed byte, instead of going through SpinMoved or
// BoxClicked.
void SetupEditor::CheckBox6Click() {
    StoreMotorBatteryCapacity();
}
void SetupEditor::UpDown11Click() {
    StoreMotorBatteryCapacity();
}

void SetupEditor::CheckBox5Click() {
    // What this box does depends on the offBox kind in byte 18's group row.
    BoxClicked(18);
}
void SetupEditor::UpDown12Click() {
    SpinMoved(18);
}

} // namespace vx
