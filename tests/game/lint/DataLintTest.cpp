#include "game/lint/DataLint.h"
#include "game/lint/LintManifest.h"
#include "tools/datagen/DataGenerator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;

// Generates a data tree from one chapter file and lints it.
class DataLintTest : public ::testing::Test
{
protected:
    DataLintTest()
        : folder(fs::path(testing::TempDir()) / ("data_lint_test_" + std::to_string(getpid())))
    {
        fs::remove_all(folder);
        fs::create_directories(folder / "sample");
        fs::create_directories(folder / "data");
    }
    ~DataLintTest() override { fs::remove_all(folder); }

    // Every message of the generator and then of the lint, one per line: of the chapter's data
    // alone, none left by an earlier call.
    std::string Messages(const std::string& chapter)
    {
        fs::remove_all(folder / "data");
        fs::create_directories(folder / "data");
        std::ofstream(folder / "sample" / "chapter.xml") << "<chapter>" << chapter << "</chapter>";
        DataGen::DataGenerator generator((folder / "sample").string(), (folder / "data").string(),
                                         "datagen-ogg-is-not-needed");
        std::string messages;
        generator.Run();
        for (const std::string& error : generator.Errors())
            messages += error + "\n";
        const std::string manifestPath = (folder / "manifest.xml").string();
        generator.GetManifest().Write(manifestPath);
        Vorn::LintManifest manifest;
        EXPECT_TRUE(manifest.Read(manifestPath));
        Vorn::DataLint lint((folder / "data").string(), manifest);
        lint.Run();
        for (const std::string& error : lint.Errors())
            messages += error + "\n";
        return messages;
    }

    fs::path folder;
};

TEST_F(DataLintTest, EachBrokenRuleIsReported)
{
    struct Case
    {
        const char* chapter;
        const char* message;
    };
    const Case cases[] = {
        {"<level path='data/levels/a.xml'><zone name='z' "
         "transfert_to='data/levels/b.xml'/></level>",
         "data/levels/a.xml: zone z leads to missing data/levels/b.xml"},
        {"<level path='data/levels/a.xml' music='music/none.ogg'/>",
         "data/levels/a.xml: music music/none.ogg is missing"},
        {"<level path='data/levels/a.xml' type='xo_board'/>", "unknown level_type \"xo_board\""},
        {"<level path='data/levels/a.xml'><object picture='images/none'/></level>",
         "data/levels/a.xml: picture images/none is missing"},
        {"<level path='data/levels/a.xml'><zone name='z' text='77'/></level>",
         "zone z names missing text 77"},
        {"<level path='data/levels/a.xml'><zone name='z' item_name='cup' no_item_text='78'/>"
         "</level>",
         "zone z names missing text 78"},
        {"<level path='data/levels/a.xml'><zone name='z' item_name='cup'/></level>",
         "data/levels/a.xml: zone z takes the item cup, but a click without it says nothing"},
        {"<level path='data/levels/a.xml'>"
         "<object picture='images/a/low' pos='0 0' size='40 40'/>"
         "<object picture='images/a/high' pos='10 10' size='40 40' queue='2'/></level>",
         "data/levels/a.xml: high covers the hit point of low"},
        {"<text id='204'>%s and %s</text>", "text 204 must hold exactly one %s"},
        {"<text id='1691'>%s left</text>", "text 1691 must hold exactly one %d"},
        {"<picture path='images/a/_mask'/>",
         "names beginning or ending with \"_\" are alpha masks"},
        {"<picture path='images/a/x.png'/>", "\".png\" or \".jpg\" inside the name"},
        {"<picture path='images/a/x' colour='green'/>", "bad colour \"green\""},
        {"<sprite/>", "unknown element <sprite>"},
        {"<level path='data/levels/a.xml'><object picture='particles/fog.emt'/></level>",
         "emitter fog (particles/fog.emt) is not in particles/particles_pak.ptc"},
        {"<level path='data/levels/a.xml'><object picture='images/a/x' size='4 4' "
         "animation='data/animations/none.anm'/></level>",
         "animation data/animations/none.anm: cannot be read"},
        {"<picture path='images/a/c' size='8 4' cells='2 1' frame_delay='0'/>",
         "frame_delay must be above 0"},
        {"<level path='data/comics/a.xml' type='comics'><Phrase text='77' icon='images/none'/>"
         "</level>",
         "data/comics/a.xml: phrase: text \"77\" is missing or empty"},
        {"<level path='data/comics/a.xml' type='comics'><Phrase text='77' icon='images/none'/>"
         "</level>",
         "data/comics/a.xml: phrase icon: picture \"images/none\" is missing"},
        {"<level path='data/comics/a.xml' type='comics'><Note text='78'/></level>",
         "data/comics/a.xml: note: text \"78\" is missing or empty"},
        {"<level path='data/comics/p.xml' type='frame_comics'/>",
         "data/comics/p.xml: a framed comic page without panels"},
        {"<level path='data/comics/p.xml' type='frame_comics' over_image='images/over'/>",
         "data/comics/p.xml: over image: picture \"images/over\" is missing"},
        {"<level path='data/comics/p.xml' type='frame_comics'><frame xml='data/comics/f.xml'>"
         "<object picture='images/none'/></frame></level>",
         "data/comics/f.xml: picture \"images/none\" is missing"},
        {"<level path='data/comics/p.xml' type='frame_comics'><frame xml='data/comics/f.xml'>"
         "<bubble text='77' bulb_image='images/b'/></frame></level>",
         "data/comics/p.xml: bubble: text \"77\" is missing or empty"},
        {"<level path='data/comics/p.xml' type='frame_comics'><frame clip_rect='0 0 1 1'/>"
         "</level>",
         "data/comics/p.xml: a frame without its \"xml\" file"},
        {"<text id='5'>Hello</text><level path='data/comics/p.xml' type='frame_comics'>"
         "<frame xml='data/comics/f.xml'><object picture='images/a/x' size='4 4' "
         "animation='data/animations/w.anm'/><bubble text='5' bulb_image='images/b'/></frame>"
         "</level>",
         "data/comics/p.xml: the panel data/comics/f.xml waits for a click (its animation loops) "
         "without a bubble saying so"},
        {"", "picture images/interface/cursors/pointer (named by the code) is missing"},
        {"", "font fonts/simpleFont.txt (named by the code) is missing"},
        {"", "the code: animation data/animations/cursor/bad_clicks.anm: cannot be read"},
        {"<level path='data/levels/a.xml'><find_list><Object image='ghost'/></find_list></level>",
         "data/levels/a.xml: the find list names ghost, which is no object"},
        {"<level path='data/levels/a.xml'><containers><Pair object='key' container='box'/>"
         "</containers></level>",
         "a container pair names key, which is no object"},
        {"<level path='data/levels/a.xml'><terrain_items><Item "
         "name='cup'/></terrain_items></level>",
         "a terrain item names cup, which is no object"},
        {"<level path='data/levels/a.xml'><find_list><FoundItem name='key' image='images/none'/>"
         "</find_list></level>",
         "data/levels/a.xml: picture images/none of item key is missing"},
        {"<level path='data/levels/a.xml'><terrain_items><Item name='cup' "
         "item_image='images/gone'/>"
         "</terrain_items></level>",
         "picture images/gone of item cup is missing"},
        {"<closeup path='data/levels/c/c.xml' back1='images/none'/>",
         "data/levels/c/c.xml: close-up picture images/none is missing"},
        {"<closeup path='data/levels/c/c.xml' foundItem='images/f'><FoundItem image='images/g'/>"
         "</closeup>",
         "picture images/g of item"},
        {"<closeup path='data/levels/c/c.xml'><FoundItem name='n' text='88'/></closeup>",
         "data/levels/c/c.xml: FoundItem names missing text 88"},
        {"<level path='data/levels/a.xml'><find_list><Object text='89'/></find_list></level>",
         "Object names missing text 89"},
        {"<level path='data/levels/a.xml'><terrain_items><Item item_text='90'/></terrain_items>"
         "</level>",
         "Item names missing text 90"},
        {"<level path='data/levels/a.xml'><zone name='start_crow_bar_game' rect='0 0 9 9' "
         "cursor='interaction'/></level>",
         "data/levels/a.xml: zone start_crow_bar_game opens a dialog but drops a held item"},
        {"<level path='data/levels/a.xml'><zone name='z' rect='0 0 9 9' cursor='hand'/></level>",
         "data/levels/a.xml: zone z names no cursor the game knows (\"hand\"): the pointer "
         "vanishes over it"},
        {"<level path='data/levels/a.xml'><object picture='images/a/cup' pos='100 100' "
         "size='40 40'/><object picture='particles/item_sparkle.emt' pos='110 110'/>"
         "<find_list><Object image='cup'/></find_list></level>",
         "data/levels/a.xml: the effect item_sparkle lies on cup, which the player takes"},
        {"<level path='data/levels/a.xml'><object picture='images/a/cup' pos='100 100' "
         "size='40 40'/><object picture='particles/item_sparkle.emt' pos='139 139'/>"
         "<terrain_items><Item name='cup'/></terrain_items></level>",
         "data/levels/a.xml: the effect item_sparkle lies on cup, which the player takes"},
        {"<picture path='images/interface/hud/hint' size='180 40'/>"
         "<level path='data/levels/a.xml'><object picture='images/a/sock' pos='860 560' "
         "size='48 48'/><find_list><Object image='sock'/></find_list></level>",
         "data/levels/a.xml: sock, on the find list, lies where the detector's needle swings"},
        {"<text id='4898'>a b</text><text id='4902'>abz</text><text id='4903'>ba</text>",
         "text 4902: \"z\" is on no key"},
        {"<text id='4898'>a B</text><text id='4902'>Ab</text><text id='4903'>aB</text>",
         "the decode words need two different words"},
        {"<picture path='images/levels/level_4_letter_box/vertical_scale' size='30 300' "
         "band='109 193 30a030'/>"
         "<picture path='images/levels/level_4_letter_box/traveler' size='30 30'/>",
         "the target band is drawn on rows 109 to 192, but a click hits while the traveller's "
         "middle is on rows 125 to 177"},
        {"<picture path='images/levels/level_4_letter_box/vertical_scale' size='30 120' "
         "band='100 110 30a030'/>"
         "<picture path='images/levels/level_4_letter_box/traveler' size='30 30'/>",
         "the traveller never reaches the crow-bar game's target"},
        {"<picture path='images/a/x' size='20 20' label='a label far too long'/>",
         "the label \"a label far too long\" does not fit images/a/x.png"},
        {"<picture path='images/a/r' shape='ring' label='r'/>", "does not fit images/a/r.png"},
        {"<level path='data/levels/a.xml'>"
         "<object picture='images/a/one' pos='0 0' size='90 40' label='twin'/>"
         "<object picture='images/a/two' pos='100 0' size='90 40' label='twin'/></level>",
         "data/levels/a.xml: images/a/two and images/a/one both show \"twin\""},
        {"<picture path='images/interface/hud/central_panel_2' size='64 32' colour='e0e0e0'/>",
         "images/interface/hud/central_panel_2: the find list has too little contrast"},
        {"<text id='230'>Loading...</text><font path='fonts/simpleFont.txt' size='16'/>"
         "<level path='data/levels/loadscreen.xml' type='load_screen' colour='202040'/>",
         "data/levels/loadscreen.xml: \"Loading...\" has too little contrast"},
        {"", "images/interface/hud/hint_button_over: the button has no label"},
        {"<picture path='images/interface/settings/button_left' size='24 24' shape='triangle'/>",
         "images/interface/settings/button_left: the arrow does not point left"},
        {"<picture path='images/interface/increase_dialog/dialog_form' size='569 561' "
         "opening='43 22 483 460'/><picture path='images/c/back' size='540 480'/>"
         "<closeup path='data/levels/c/c.xml' back='images/c/back'/>",
         "data/levels/c/c.xml: images/c/back (540 x 480) does not fill the close-up form's "
         "opening centred"},
        {"<picture path='images/a/icon' shape='disc' colour='ff0000'/>"
         "<picture path='images/a/big' size='200 160' colour='00ff00'/>"
         "<level path='data/levels/a.xml'><find_list><FoundItem name='k' "
         "item_image='images/a/icon' image='images/a/big'/></find_list></level>",
         "data/levels/a.xml: item k: the icon images/a/icon does not look like its picture"},
        {"<text id='5'>A bubble with far more words than it can hold</text>"
         "<font path='fonts/frameComicsFont.txt' size='16'/>"
         "<picture path='images/b' size='120 40' shape='disc'/>"
         "<level path='data/comics/p.xml' type='frame_comics'><frame xml='data/comics/f.xml'>"
         "<bubble text='5' bulb_image='images/b' bulb_pos='0 0' text_pos='10 20 100 -1'/>"
         "</frame></level>",
         "data/comics/p.xml: the text of bubble 5 runs out of its bubble"},
        {"<text id='310'>Stickers:</text>", "text 310 must end with a space before its number"},
        // A zone with nothing drawn in it, with an unlabelled object, with a label on a shape
        // of the backdrop's colour, and with only an object the player takes away.
        {"<level path='data/levels/a.xml'><zone name='z' rect='0 200 100 300'/></level>",
         "data/levels/a.xml: zone z is not drawn as a labelled object that stands out "
         "(nothing is drawn there)"},
        {"<level path='data/levels/a.xml'><object picture='images/a/door' pos='10 210' "
         "size='80 80' colour='f0f0f0'/><zone name='z' rect='0 200 100 300'/></level>",
         "zone z is not drawn as a labelled object that stands out (door has no label)"},
        {"<level path='data/levels/a.xml' colour='808080' colour_to='808080'><object "
         "picture='images/a/door' pos='10 210' size='80 80' colour='808080' outline='0' "
         "label='door'/><zone name='z' rect='0 200 100 300'/></level>",
         "zone z is not drawn as a labelled object that stands out (door stands out by"},
        {"<level path='data/levels/a.xml'><object picture='images/a/key' pos='10 210' "
         "size='80 80' colour='f0f0f0' label='key'/><zone name='z' rect='0 200 100 300'/>"
         "<find_list><Object image='key'/></find_list></level>",
         "zone z is not drawn as a labelled object that stands out (key is taken away or "
         "hidden)"},
        {"<level path='data/levels/a.xml' label='Attic'>"
         "<object picture='images/a/cloud' pos='0 0' size='1024 120'/></level>",
         "data/levels/a.xml: images/a/cloud covers the label \"Attic\" of "
         "images/levels/a/a_backdrop"},
        {"<level path='data/comics/s.xml' type='comics' label='At the bar'/>"
         "<picture path='images/interface/hud/comics_panel' size='1024 160'/>",
         "images/interface/hud/comics_panel covers the label \"At the bar\""},
        {"<font path='fonts/balanceFont.txt' size='40'/>"
         "<level path='data/levels/b.xml' type='balance_calculating' label='The account book'/>",
         "data/levels/b.xml: the text \"1\" is drawn over the label \"The account book\""},
        {"<font path='fonts/balanceFont.txt' size='44'/>"
         "<level path='data/levels/b.xml' type='balance_calculating'/>",
         "data/levels/b.xml: the texts \"1\" and \"8\" overlap"},
        // The mower's chain in another colour on the mower than in the item bar.
        {"<picture path='images/interface/icons/bicycle_chain' colour='f05628' size='80 80' "
         "shape='disc'/><picture path='images/levels/level_10_lawn_mower/chain' colour='f0c028' "
         "size='140 60' shape='disc' label='chain'/>",
         "images/levels/level_10_lawn_mower/chain: the mower's bicycle_chain shows in another "
         "colour than its icon images/interface/icons/bicycle_chain"},
        // The account book's strike frame larger than a figure's box, and one drawn over the
        // digit.
        {"<font path='fonts/balanceFont.txt' size='40'/>"
         "<level path='data/levels/b.xml' type='balance_calculating'/><picture "
         "path='images/levels/level_14_balance_calculating/strikethrough' size='34 58' "
         "shape='frame'/>",
         "images/levels/level_14_balance_calculating/strikethrough is 34x58, but a figure's box "
         "is 30x42"},
        {"<font path='fonts/balanceFont.txt' size='40'/>"
         "<level path='data/levels/b.xml' type='balance_calculating'/><picture "
         "path='images/levels/level_14_balance_calculating/strikethrough' size='30 42' "
         "shape='box'/>",
         "the account book's \"1\" at 320 54 is not in the middle of its box and frame"},
        {"<picture path='images/c/back' size='503 480' label='The old tank'/>"
         "<picture path='images/c/tank' size='200 200'/>"
         "<closeup path='data/levels/c/c.xml' back='images/c/back' foundItem='images/c/tank' "
         "foundItemPos='180 150'/>",
         "data/levels/c/c.xml (back): images/c/tank covers the label \"The old tank\" of "
         "images/c/back"},
        {"<picture path='images/c/back' size='503 480' label='Feeder'/>"
         "<picture path='images/levels/level_20_cow_shed_feeder/mehanizm' size='1155 1245'/>"
         "<closeup path='data/levels/level_20_cow_shed_feeder/level_20_cow_shed_feeder.xml' "
         "back='images/c/back'/>",
         "images/levels/level_20_cow_shed_feeder/mehanizm covers the label \"Feeder\""},
        {"<picture path='images/interface/cpc_dialog/dialog_form' size='620 440' shape='frame'/>",
         "images/interface/cpc_dialog/dialog_form: the notes lie on a picture the scene shows "
         "through"},
        {"<font path='fonts/simpleFont.txt' size='16'/><picture path='images/a/icon'/>"
         "<picture path='images/a/big' size='100 270'/><level path='data/levels/a.xml'>"
         "<find_list><FoundItem name='k' item_image='images/a/icon' image='images/a/big'/>"
         "</find_list></level>",
         "images/a/big: its bottom (298) lies over the text of the found-item dialog"},
        {"<picture path='images/interface/increase_dialog/dialog_form' size='569 561' "
         "opening='43 22 483 460'/><picture path='images/c/back' size='503 480'/>"
         "<picture path='images/levels/level_10_lawn_mower/handle' size='160 70'/>"
         "<closeup path='data/levels/level_10_lawn_mower/level_10_lawn_mower.xml' "
         "back='images/c/back'/>",
         "the close-up's form hides part of images/levels/level_10_lawn_mower/handle"},
        {"<picture path='images/a/x' size='160 80' label='flashlight1?'/>",
         "images/a/x.png: the label \"flashlight1?\" reads like a name: \"flashlight1\""},
        {"<text id='5'>A pair of trousers_mexican.</text>",
         "text 5 reads like a name: \"trousers_mexican\""},
        {"<level path='data/levels/a.xml'><object picture='images/a/sign' pos='10 210' "
         "size='80 60' label='Stable'/><zone name='out' transfert_to='data/levels/a.xml' "
         "rect='0 200 100 300' cursor='up'/></level>",
         "data/levels/a.xml: the exit out has no sign in it showing its way (\xE2\x86\x91)"},
        {"<level path='data/levels/a.xml'><object picture='images/a/stall' pos='100 100' "
         "size='100 100' label='stall'/><zone name='to_stall' transfert_to='data/levels/a.xml' "
         "rect='100 100 200 200' cursor='magnifier' enabled='0'/></level>",
         "data/levels/a.xml: stall is labelled, but at times no zone answers a click on it "
         "(to_stall may be off)"},
        {"<level path='data/levels/a.xml'><object picture='images/a/stall' pos='100 100' "
         "size='100 100' label='stall'/><zone name='to_stall' transfert_to='data/levels/a.xml' "
         "rect='100 100 200 200' cursor='magnifier'/></level><profile_state of='end'>"
         "<zone list='disabled' name='to_stall'/></profile_state>",
         "data/levels/a.xml: stall is labelled, but at times no zone answers a click on it "
         "(to_stall may be off)"},
        {"<level path='data/levels/a.xml'><object picture='images/a/hay' pos='100 100' "
         "size='100 100' label='hay'/></level>",
         "data/levels/a.xml: hay is labelled, but at times no zone answers a click on it"},
        // A label and the tooltip over it name one thing.
        {"<text id='1'>A steel door</text><level path='data/levels/a.xml'><object "
         "picture='images/a/door' pos='100 100' size='100 100' label='\xE2\x86\x92 Server room'/>"
         "<zone name='door_shut' rect='100 100 200 200' cursor='right' text='1' locked_text='1'/>"
         "</level>",
         "data/levels/a.xml: the label \"\xE2\x86\x92 Server room\" and the tooltip \"A steel "
         "door\" of the zone door_shut over it name two things"},
        // A label naming a part of the thing its tooltip names is a second name.
        {"<text id='1'>The feeder</text><level path='data/levels/a.xml'><object "
         "picture='images/a/pump' pos='100 100' size='100 100' label='feeder pump'/>"
         "<zone name='pump_shut' rect='100 100 200 200' cursor='poiter' text='1' locked_text='1'/>"
         "</level>",
         "data/levels/a.xml: the label \"feeder pump\" and the tooltip \"The feeder\" of the zone "
         "pump_shut over it name two things"},
        // A zone over the thing that leads nowhere and says nothing only marks the click.
        {"<level path='data/levels/a.xml'><object picture='images/a/farmer' pos='100 100' "
         "size='100 100' label='farmer'/><zone name='to_yard' rect='100 100 200 200' "
         "cursor='poiter' text='1'/></level><text id='1'>The farmer's place</text>",
         "data/levels/a.xml: farmer is labelled, but at times no zone answers a click on it"},
        // On a find list's level, a labelled thing neither listed, an item, opening nor in a
        // zone; a labelled thing the story later takes away, silent while it is there; one the
        // story adds without a zone.
        {"<level path='data/levels/a.xml'><object picture='images/a/cup' pos='0 0' size='40 40' "
         "label='cup'/><object picture='images/a/fish' pos='100 0' size='60 40' label='fish'/>"
         "<find_list><Object image='cup'/></find_list></level>",
         "data/levels/a.xml: fish is labelled, but at times no zone answers a click on it, as "
         "first shown"},
        {"<level path='data/levels/a.xml'><object picture='images/a/bull' pos='100 100' "
         "size='100 100' label='bull'/></level><profile_state of='end'><deleted "
         "level='data/levels/a.xml' image='images/a/bull'/></profile_state>",
         "data/levels/a.xml: bull is labelled, but at times no zone answers a click on it, as "
         "first shown"},
        {"<level path='data/levels/a.xml'/><picture path='images/a/smoke' size='80 60' "
         "label='smoke'/><profile_state of='end'><added level='data/levels/a.xml' "
         "image='images/a/smoke' pos='600 200' layer='4'/></profile_state>",
         "data/levels/a.xml: smoke is labelled, but at times no zone answers a click on it, at "
         "chapter end"},
        // The chapter ends at a level no open way leads to any more, where the state has also
        // turned off the one zone over a labelled thing.
        {"<level path='data/levels/a.xml'><zone name='to_b' transfert_to='data/levels/b.xml' "
         "rect='0 0 50 50' cursor='magnifier'/></level><level path='data/levels/b.xml'><object "
         "picture='images/b/table' pos='100 100' size='100 100' label='table'/><zone "
         "name='to_glue' transfert_to='data/levels/a.xml' rect='100 100 200 200' "
         "cursor='magnifier'/></level><profile_state of='end' level='data/levels/b.xml'><zone "
         "list='disabled' name='to_b'/><zone list='disabled' name='to_glue'/></profile_state>",
         "data/levels/b.xml: table is labelled, but at times no zone answers a click on it "
         "(to_glue may be off), at chapter end"},
        // A shadow a little below its thing: a dark oval of its own.
        {"<level path='data/levels/a.xml'><object picture='images/a/bull_shade' pos='100 210' "
         "size='120 30' shape='disc' colour='303030'/><object picture='images/a/bull' "
         "pos='110 100' size='100 100' label='bull'/><zone name='b' rect='100 100 220 200' "
         "cursor='poiter' locked_text='1'/></level><text id='1'>A bull</text>",
         "data/levels/a.xml: the shadow bull_shade lies apart from bull: it reads as a thing of "
         "its own"},
        // What the story adds without a label, lying on no labelled thing: it reads as a thing.
        {"<level path='data/levels/a.xml'><object picture='images/a/table' pos='700 200' "
         "size='180 260' label='table'/></level><picture path='images/a/wisp' size='120 80' "
         "shape='disc' colour='ffa0a0'/><profile_state of='end'><added "
         "level='data/levels/a.xml' image='images/a/wisp' pos='560 254' layer='4'/>"
         "</profile_state>",
         "data/levels/a.xml: images/a/wisp, which the story adds, has no label and lies on no "
         "labelled thing: it looks like a thing of its own, at chapter end"},
        {"<text id='223'>Charging</text><font path='fonts/simpleFont.txt' size='16'/>"
         "<picture path='images/interface/hud/hint_button_on' size='100 40' label='Hint'/>",
         "images/interface/hud/hint_button_on: the charging text \"Charging\" is drawn over "
         "the label \"Hint\""},
        // A decode keyboard without j, q, x, y and z for words in Latin letters.
        {"<text id='4898'>a b c d e f g</text><text id='4899'>h i k l m n o</text>"
         "<text id='4900'>p r s t u v w</text><text id='4902'>bead</text>",
         "the decode keyboard (texts 4898 to 4900) has no key for j q x y z"},
        // A part the story fits on the mower, its label half under the close-up's form.
        {"<picture path='images/interface/increase_dialog/dialog_form' size='569 561'/>"
         "<level path='data/levels/a.xml'><zone name='to_repair_lown_mower' rect='680 460 880 "
         "570'/></level><picture path='images/a/chain' size='70 50' label='chain'/>"
         "<profile_state of='end'><added level='data/levels/a.xml' image='images/a/chain' "
         "pos='762 542' layer='4'/></profile_state>",
         "data/levels/a.xml: the edge of a close-up's form cuts the label \"chain\" of "
         "images/a/chain, which the story adds"},
        // The mower's handle over the place of its tank.
        {"<picture path='images/levels/level_10_lawn_mower/handle' size='160 70' shape='disc'/>"
         "<picture path='images/levels/level_10_lawn_mower/tank' size='120 90' shape='box'/>"
         "<picture path='images/levels/level_10_lawn_mower/back' size='503 480'/><closeup "
         "path='data/levels/level_10_lawn_mower/level_10_lawn_mower.xml' "
         "back='images/levels/level_10_lawn_mower/back'/>",
         "data/levels/level_10_lawn_mower/level_10_lawn_mower.xml: "
         "images/levels/level_10_lawn_mower/tank and images/levels/level_10_lawn_mower/handle "
         "overlap"},
        // The shooting board's count written over its plate's label.
        {"<font path='fonts/balanceFont.txt' size='40'/><level path='data/levels/s.xml' "
         "type='shooting'/><picture path='images/levels/level_12_shoot_to_glasses/form' "
         "size='120 90' label='Empty glasses left' label_box='4 30 112 50'/>",
         "data/levels/s.xml: the text \"15\" is drawn over the label \"Empty glasses left\""},
        // The first screen's start help over the title and over the hint button.
        {"<level path='data/levels/level_1_flat/level_1_flat.xml' label='Flat' "
         "label_box='400 440 224 60'/><picture path='images/interface/hud/comics_panel' "
         "size='1024 160'/>",
         "data/levels/level_1_flat/level_1_flat.xml: the start help's "
         "images/interface/hud/comics_panel covers the label \"Flat\""},
        {"<level path='data/levels/level_1_flat/level_1_flat.xml'/><picture "
         "path='images/interface/hud/comics_panel' size='1024 320'/><picture "
         "path='images/interface/hud/hint_button_on' size='126 45'/>",
         "data/levels/level_1_flat/level_1_flat.xml: the start help's "
         "images/interface/hud/comics_panel covers images/interface/hud/hint_button_on"},
        {"<level path='data/levels/a.xml' label='Attic' label_box='10 700 1004 60'>"
         "<object picture='images/a/apparat' pos='60 330' size='170 170' label='apparatus'/>"
         "</level><picture path='images/a/light' size='60 60' shape='disc'/>"
         "<profile_state of='end'><added level='data/levels/a.xml' image='images/a/light' "
         "pos='89 374' layer='4'/></profile_state>",
         "data/levels/a.xml (chapter end): images/a/light covers the label \"apparatus\" of "
         "images/a/apparat"},
        {"<level path='data/levels/a.xml'><object picture='images/a/mower' pos='100 100' "
         "size='200 110' label='mower'/></level><picture path='images/a/tank' size='70 50' "
         "label='tank'/><profile_state of='end'><added level='data/levels/a.xml' "
         "image='images/a/tank' pos='170 120' layer='2'/><deleted level='data/levels/a.xml' "
         "image='images/a/mower'/></profile_state>",
         "data/levels/a.xml: images/a/tank, which the story adds, covers the label \"mower\" of "
         "images/a/mower"},
        // The cut padlock the story lays over the padlock, a few pixels beside it.
        {"<level path='data/levels/a.xml'><object picture='images/a/lock' pos='715 400' "
         "size='70 110' label='padlock' label_box='8 80 54 22'/></level>"
         "<picture path='images/a/cut_lock' size='60 70'/><profile_state of='end'>"
         "<added level='data/levels/a.xml' image='images/a/cut_lock' pos='731 407' layer='3'/>"
         "</profile_state>",
         "data/levels/a.xml: images/a/cut_lock, which the story adds, reaches 6 pixels over an "
         "edge of images/a/lock (\"padlock\"): it reads as laid askew over it"},
        // A light the story adds over the top of a sign, its label left clear.
        {"<level path='data/levels/a.xml'><object picture='images/a/passage' pos='110 100' "
         "size='200 300' label='\xE2\x86\x90 Cowshed' label_box='4 160 192 136'/></level>"
         "<picture path='images/a/glow' size='420 260' shape='disc'/><profile_state of='end'>"
         "<added level='data/levels/a.xml' image='images/a/glow' pos='0 0' layer='2'/>"
         "</profile_state>",
         "data/levels/a.xml: images/a/glow, which the story adds, reaches over the edge of "
         "images/a/passage (\"\xE2\x86\x90 Cowshed\")"},
        {"<picture path='images/levels/level_18_laser_barrier_game/button_hint' size='80 30'/>"
         "<level path='data/levels/m.xml' type='compare_palmatogram'>"
         "<object picture='images/m/hand' pos='600 120' size='400 520'/></level>",
         "data/levels/m.xml: the rules button lies over images/m/hand"},
        {"<picture path='images/levels/level_18_laser_barrier_game/button_skip' size='90 44'/>"
         "<level path='data/levels/m.xml' type='compare_palmatogram'>"
         "<object picture='images/m/mat' pos='900 737' size='130 12'/></level>",
         "data/levels/m.xml: the skip button's charge bar lies over images/m/mat"},
        {"<picture path='images/interface/user_manager_dialog/dialog_form' size='400 420'/>"
         "<picture path='images/interface/user_manager_dialog/button_up' size='24 24'/>",
         "the profile list: the up button lies over the rows of names"},
        {"", "the name dialog: the entry field says nothing of what to type"},
        {"<font path='fonts/simpleFont.txt' size='16'/>"
         "<picture path='images/interface/create_user_dialog/dialog_form' size='380 260'/>"
         "<picture path='images/interface/create_user_dialog/entryfield' size='290 32' "
         "outline='8'/>",
         "images/interface/create_user_dialog/entryfield: the typed name has too little "
         "contrast"},
        {"<font path='fonts/simpleFont.txt' size='16'/>"
         "<picture path='images/interface/create_user_dialog/dialog_form' size='380 260'/>"
         "<picture path='images/interface/create_user_dialog/entryfield' size='60 32'/>",
         "the name dialog: the typed name does not lie on the entry field"},
        // A backing whose pictures leave a clear pixel round their edges, and one whose wide
        // middle makes the bar end up to a middle short of the text.
        {"<font path='fonts/simpleFont.txt' size='16'/>"
         "<picture path='images/interface/hud/text_back_left' size='12 28'/>"
         "<picture path='images/interface/hud/text_back_middle' size='24 28'/>"
         "<picture path='images/interface/hud/text_back_right' size='12 28'/>",
         "the text backing (images/interface/hud/text_back_*) has a gap under pixel 1 of a text "
         "2 pixels wide"},
        {"<font path='fonts/simpleFont.txt' size='16'/>"
         "<picture path='images/interface/hud/text_back_left' size='12 28' band='0 28 f0e8d8'/>"
         "<picture path='images/interface/hud/text_back_middle' size='24 28' band='0 28 f0e8d8'/>"
         "<picture path='images/interface/hud/text_back_right' size='12 28' band='0 28 f0e8d8'/>",
         "the text backing (images/interface/hud/text_back_*) ends before pixel 14 of a text 15 "
         "pixels wide"},
        // The scene shown as the pills are taken, none of whose lines names them.
        {"<item name='drugs' called='pills'/><text id='5'>Thank you.</text>"
         "<picture path='images/i' size='10 10'/>"
         "<level path='data/comics/level_14_farmer_house_cabinet_comics_3/"
         "level_14_farmer_house_cabinet_comics_3.xml' type='comics'>"
         "<Phrase text='5' icon='images/i'/></level>",
         "data/comics/level_14_farmer_house_cabinet_comics_3/"
         "level_14_farmer_house_cabinet_comics_3.xml: the scene shown as the story takes the "
         "pills names them in no line"},
        // A strike line drawn as a dot in the middle of each piece (a shape, not a band).
        {"<picture path='images/interface/hud/line_middle' size='32 2' colour='c0a060'/>",
         "the find list's strike line images/interface/hud/line_middle shows nothing in column 0"},
        // A magnifier centred on the mouse, where the tooltip of its zone starts.
        {"<font path='fonts/simpleFont.txt' size='16'/><text id='5'>The safe</text>"
         "<series path='images/interface/cursors/magnifier/magnifier' count='12' size='64 64' "
         "shape='ring'/><level path='data/levels/a.xml'>"
         "<zone name='safe' rect='0 200 100 300' cursor='magnifier' text='5'/></level>",
         "data/levels/a.xml: the cursor picture images/interface/cursors/magnifier/magnifier0000 "
         "lies over the tooltip \"The safe\" of zone safe"},
        // A cursor wider than the gap kept between a zone and a tooltip placed beside it.
        {"<font path='fonts/simpleFont.txt' size='16'/><text id='5'>The safe</text>"
         "<series path='images/interface/cursors/magnifier/magnifier' count='12' size='96 96' "
         "shape='box'/><level path='data/levels/a.xml'>"
         "<zone name='safe' rect='0 200 100 300' cursor='magnifier' text='5'/></level>",
         "the cursor picture images/interface/cursors/magnifier/magnifier0000 reaches 47 pixels "
         "from the mouse, over a tooltip placed 32 from its zone"},
        // A sign with no room round its way for the tooltip: clear of the sign's words with the
        // mouse on its middle, over them with the mouse beside them.
        {"<font path='fonts/simpleFont.txt' size='16'/><text id='5'>Back to the road</text>"
         "<picture path='images/interface/hud/text_back_left' size='12 28' band='0 28 f0e8d8'/>"
         "<picture path='images/interface/hud/text_back_middle' size='24 28' band='0 28 f0e8d8'/>"
         "<picture path='images/interface/hud/text_back_right' size='12 28' band='0 28 f0e8d8'/>"
         "<level path='data/levels/a.xml'><object picture='images/a/sign' pos='12 40' "
         "size='1000 700' label='\xE2\x86\x93 Road to the farm' label_box='4 640 121 50'/>"
         "<zone name='go_road' transfert_to='data/levels/a.xml' rect='0 36 1024 746' "
         "cursor='down' text='5'/></level>",
         "data/levels/a.xml: the tooltip \"Back to the road\" of zone go_road lies over the "
         "label \"\xE2\x86\x93 Road to the farm\" of images/a/sign, as first shown, the mouse "
         "at "},
        // The tooltip of a close-up over the label of a note the story adds later on it.
        {"<font path='fonts/simpleFont.txt' size='16'/><text id='5'>The safe</text>"
         "<picture path='images/interface/hud/text_back_left' size='12 28' band='0 28 f0e8d8'/>"
         "<picture path='images/interface/hud/text_back_middle' size='24 28' band='0 28 f0e8d8'/>"
         "<picture path='images/interface/hud/text_back_right' size='12 28' band='0 28 f0e8d8'/>"
         "<level path='data/levels/a.xml'><object picture='images/a/safe' pos='12 40' "
         "size='1000 700' label='safe' label_box='10 10 180 30'/><zone name='safe' "
         "rect='0 40 1024 740' cursor='magnifier' text='5'/></level><picture "
         "path='images/a/note' size='200 40' label='note'/><profile_state of='end'><added "
         "level='data/levels/a.xml' image='images/a/note' pos='480 390' layer='2'/>"
         "</profile_state>",
         "the tooltip \"The safe\" of zone safe lies over the label \"note\" of images/a/note, "
         "at chapter end, the mouse at "},
        {"<picture path='images/interface/hud/comics_panel' size='1024 160' shape='panel'/>",
         "images/interface/hud/comics_panel, drawn at 0 0, runs to the right edge of the screen"},
        // One name per thing: an item says what the texts call it, and its label, found text,
        // pictures and the zones it is used at agree.
        {"<level path='data/levels/a.xml'><find_list><FoundItem name='key'/></find_list></level>",
         "data/levels/a.xml: the item key has no <item> saying what the texts call it"},
        {"<text id='5'>A rusty key.</text><text id='6'>Old key</text>"
         "<item name='key' called='rusty key'/><level path='data/levels/a.xml'><find_list>"
         "<FoundItem name='key' text='5' item_text='6'/></find_list></level>",
         "the item key, called \"rusty key\", has the inventory label \"Old key\""},
        {"<text id='5'>An old key.</text><text id='6'>Rusty key</text>"
         "<item name='key' called='rusty key'/><level path='data/levels/a.xml'><find_list>"
         "<FoundItem name='key' text='5' item_text='6'/></find_list></level>",
         "the item key, called \"rusty key\", is not named by its found text \"An old key.\""},
        {"<text id='5'>A rusty key.</text><text id='6'>Rusty key</text>"
         "<picture path='images/a/key' size='80 80' label='lamp'/>"
         "<item name='key' called='rusty key'/><level path='data/levels/a.xml'><find_list>"
         "<FoundItem name='key' text='5' item_text='6' item_image='images/a/key'/></find_list>"
         "</level>",
         "images/a/key: the label \"lamp\" names the key \"rusty key\" otherwise"},
        {"<picture path='images/b/lantern' size='80 80' label='lamp'/>"
         "<item name='lantern' called='lantern' text='5' item_text='5'/>",
         "images/b/lantern: the label \"lamp\" names the lantern \"lantern\" otherwise"},
        {"<item name='ghost' called='ghost'/>",
         "the item ghost is declared, but the story never gives it"},
        {"<item name='ghost' called='ghost' used_at='nowhere'/>",
         "the item ghost is used at the zone nowhere, which no level has"},
        {"<item name='ghost' called='ghost' used_at='door'/><level path='data/levels/a.xml'>"
         "<zone name='door' rect='0 0 9 9'/></level>",
         "data/levels/a.xml: the zone door, where the item ghost is used, has no name in the "
         "texts (\"called\")"},
        {"<text id='7'>A door</text><item name='ghost' called='ghost' used_at='door'/>"
         "<level path='data/levels/a.xml'><zone name='door' rect='0 0 9 9' text='7' "
         "called='cowshed door'/></level>",
         "data/levels/a.xml: the zone door is called \"cowshed door\", but neither its tooltip "
         "nor a label on it says so"},
        // A suitcase whose second layer of outlines comes unannounced.
        {"<text id='5510'>Pack the suitcase.</text><level path='data/levels/s.xml' "
         "type='suitcase'><object picture='images/s/cup_contour' pos='0 0' size='9 9'/>"
         "<object picture='images/s/hat_contour' pos='20 0' size='9 9' queue='2'/></level>",
         "data/levels/s.xml: its outlines come in 2 layers, but its rules (text 5510) do not say "
         "that more outlines come"},
        // A note in the hero's words; a refusal offering the one item its place takes as one
        // thing of a kind.
        {"<text id='6000' done='flag:x'>My crow bar forces the box.</text>",
         "the note 6000 \"My crow bar forces the box.\" speaks as the hero (\"my\"): the notes "
         "speak to the player (\"you\")"},
        {"<text id='6001' done='flag:x'>Tell me who robs the farm.</text>",
         "the note 6001 \"Tell me who robs the farm.\" speaks as the hero (\"me\"): the notes "
         "speak to the player (\"you\")"},
        {"<text id='7'>It is sold for something shiny, such as the car mirror.</text>"
         "<item name='car_mirror' called='car mirror' used_at='hook'/>",
         "text 7 \"It is sold for something shiny, such as the car mirror.\" offers the car "
         "mirror as one thing of a kind (\"such as\"), but only the car mirror will do where it "
         "is used"},
        // An item whose arrival takes a way's sign away says its place is done.
        {"<text id='5'>A strong lamp for the apparatus.</text><text id='6'>Lamp</text>"
         "<item name='lampa' called='lamp'/><picture "
         "path='images/levels/level_9_garage_outside/lamp_shelf' size='120 70' "
         "label='\xE2\x86\x91 Lamp shelf'/><level path='data/levels/a.xml'><find_list>"
         "<FoundItem name='lampa' text='5' item_text='6'/></find_list></level>",
         "the found text \"A strong lamp for the apparatus.\" of the item lampa, whose arrival "
         "takes away the way \"\xE2\x86\x91 Lamp shelf\", does not say that place is done"},
        // What gives an item names it as the item: a line of its find list, the tooltip of a
        // zone that opens its close-up, a label on that zone and the close-up's title.
        {"<text id='5'>Photo pieces</text><item name='photo' called='pieces of a photo'/>"
         "<level path='data/levels/a.xml'><find_list><Object text='5'/>"
         "<FoundItem name='photo'/></find_list></level>",
         "data/levels/a.xml: the list line \"Photo pieces\" gives the item photo \"pieces of a "
         "photo\", which it names otherwise"},
        {"<text id='5'>An old tank</text><item name='tank' called='mower tank'/>"
         "<level path='data/levels/a.xml'><zone name='to_lawn_mower_tank' rect='0 0 99 99' "
         "text='5'/></level><closeup "
         "path='data/levels/level_8_lawn_mower_tank/level_8_lawn_mower_tank.xml'>"
         "<FoundItem name='tank'/></closeup>",
         "data/levels/a.xml: the zone to_lawn_mower_tank's tooltip \"An old tank\" gives the "
         "item tank \"mower tank\", which it names otherwise"},
        {"<item name='tank' called='mower tank'/><level path='data/levels/a.xml'>"
         "<object picture='images/a/bak' pos='0 0' size='90 90' label='old tank'/>"
         "<zone name='to_lawn_mower_tank' rect='0 0 99 99'/></level><closeup "
         "path='data/levels/level_8_lawn_mower_tank/level_8_lawn_mower_tank.xml'>"
         "<FoundItem name='tank'/></closeup>",
         "data/levels/a.xml: the zone to_lawn_mower_tank's label \"old tank\" gives the item "
         "tank \"mower tank\", which it names otherwise"},
        {"<picture path='images/c/back' size='503 480' label='The old tank'/>"
         "<item name='tank' called='mower tank'/><level path='data/levels/a.xml'>"
         "<zone name='to_lawn_mower_tank' rect='0 0 99 99'/></level><closeup "
         "path='data/levels/level_8_lawn_mower_tank/level_8_lawn_mower_tank.xml' "
         "back='images/c/back'><FoundItem name='tank'/></closeup>",
         "level_8_lawn_mower_tank.xml: the title \"The old tank\" gives the item tank \"mower "
         "tank\", which it names otherwise"},
        {"<text id='5'>Mirror</text><level path='data/levels/a.xml'>"
         "<object picture='images/a/hand_mirror' size='160 60' label='hand mirror'/>"
         "<find_list><Object text='5' image='hand_mirror'/></find_list></level>",
         "data/levels/a.xml: the list line \"Mirror\" and the label \"hand mirror\" of its "
         "hand_mirror name two things"},
        // Where things lie and what they are for: an item used somewhere declares the place
        // that gives it, a note that names it names that place, and its found text says more
        // than its name: where it is used.
        {"<text id='5'>A rusty key for the door.</text><text id='6'>Rusty key</text>"
         "<item name='key' called='rusty key' used_at='door'/><level path='data/levels/a.xml'>"
         "<zone name='door' rect='0 0 9 9' called='door'/><find_list>"
         "<FoundItem name='key' text='5' item_text='6'/></find_list></level>",
         "data/levels/a.xml: the item key declares no place it is found at (found_at)"},
        {"<text id='5'>A rusty key for the door.</text><text id='6'>Rusty key</text>"
         "<item name='key' called='rusty key' used_at='door' found_at='stable'/>"
         "<level path='data/levels/a.xml' label='Barn, loft'><zone name='door' rect='0 0 9 9' "
         "called='door'/><find_list><FoundItem name='key' text='5' item_text='6'/></find_list>"
         "</level>",
         "data/levels/a.xml: the item key is found at \"stable\", but the place that gives it "
         "is \"Barn, loft\""},
        {"<text id='9' done='flag:x'>Open the door with the rusty key.</text>"
         "<item name='key' called='rusty key' used_at='door' found_at='barn'/>",
         "the note 9 \"Open the door with the rusty key.\" names the rusty key but not where it "
         "lies (barn)"},
        // So does one that names it by its head noun, which no other item shares.
        {"<text id='9' done='flag:x'>Open the door with the key.</text>"
         "<item name='key' called='rusty key' used_at='door' found_at='barn'/>",
         "the note 9 \"Open the door with the key.\" names the rusty key but not where it lies "
         "(barn)"},
        // An item used nowhere declares where it lies too.
        {"<text id='5'>Pills for the sick farmer.</text><text id='6'>Pills</text>"
         "<item name='pills' called='pills'/><level path='data/levels/a.xml'><find_list>"
         "<FoundItem name='pills' text='5' item_text='6'/></find_list></level>",
         "data/levels/a.xml: the item pills declares no place it is found at (found_at)"},
        // A thing set at a place by a word no label or tooltip there shows.
        {"<text id='5'>The spyglass in the barn lacks its lens.</text><text id='6'>Telescope</text>"
         "<level path='data/levels/a.xml' label='Barn'><object picture='images/a/telescope' "
         "pos='0 0' size='160 60' label='telescope'/><zone name='scope' rect='0 0 160 60' "
         "text='6'/></level>",
         "the text 5 \"The spyglass in the barn lacks its lens.\" names a spyglass at the barn, "
         "which no label or tooltip there shows"},
        {"<text id='5'>The barn's spyglass lacks its lens.</text><text id='6'>Telescope</text>"
         "<level path='data/levels/a.xml' label='Barn'><object picture='images/a/telescope' "
         "pos='0 0' size='160 60' label='telescope'/><zone name='scope' rect='0 0 160 60' "
         "text='6'/></level>",
         "names a spyglass at the barn, which no label or tooltip there shows"},
        // A place's text that says what it wants until the item is used there names the item.
        {"<text id='9' until='disabled:door'>The door is locked: a big old key would open it."
         "</text><item name='key' called='rusty key' used_at='door' found_at='barn'/>",
         "the text 9 \"The door is locked: a big old key would open it.\" of door says what it "
         "wants but names neither the rusty key used there nor where it lies (barn)"},
        // The help that teaches the hint button names it as the screen shows it.
        {"<picture path='images/interface/hud/hint_button_over' size='126 45' label='Hint'/>"
         "<text id='111'>The detector shows where things are.</text>",
         "the text 111 \"The detector shows where things are.\" teaches the hint button but "
         "names it by no word it shows (Hint)"},
        // Empty frames on the mower show places but not which part each takes.
        {"<picture path='images/levels/level_10_lawn_mower/chain' size='140 60' shape='disc'/>"
         "<picture path='images/levels/level_10_lawn_mower/back' size='503 480' shape='box' "
         "colour='e04080' marks='frame 167 179 140 60 ffffff'/>"
         "<closeup path='data/levels/level_10_lawn_mower/level_10_lawn_mower.xml' "
         "back='images/levels/level_10_lawn_mower/back'/>",
         "images/levels/level_10_lawn_mower/back: the place of "
         "images/levels/level_10_lawn_mower/chain at 167 179 does not show the part's shape"},
        // The crow-bar game takes the crow bar from the bar and gives what the box holds.
        {"<text id='5511'>Click while the marker is on the green band.</text>"
         "<text id='4952'>The box is open.</text><item name='crow_bar' called='crow bar'/>",
         "the crow-bar game uses up the crow bar, but neither its rules (5511) nor its success "
         "text (4952) says so"},
        {"<text id='4952'>The crow bar forced the box: take the payment.</text>"
         "<closeup path='data/levels/level_4_letter_box/level_4_letter_box.xml'>"
         "<FoundItem name='payment' text='4952' item_text='4952'/></closeup>",
         "the payment from the crow-bar game stays out of the item bar, but its success text "
         "(4952) does not say it goes into the pocket"},
        // A place's answer asking for an item names it by where it comes from: the item may be
        // in the bar or used when it is read.
        {"<text id='9'>The door is locked: the rusty key lies in the barn and would open it."
         "</text><item name='key' called='rusty key' used_at='door' found_at='barn'/>",
         "the text 9 \"The door is locked: the rusty key lies in the barn and would open it.\" "
         "names the rusty key and where it lies (barn), which a player may have taken or used by "
         "then: name it by where it comes from (\"the rusty key from the barn\")"},
        // An item named by its head noun is named.
        {"<text id='9'>The door is locked: the key in the barn would open it.</text>"
         "<item name='key' called='rusty key' used_at='door' found_at='barn'/>",
         "names the rusty key and where it lies (barn), which a player may have taken"},
        // However the place is hedged, in its own clause or another.
        {"<text id='9'>The gate is locked: a tin can would open it; the shed has one, unless "
         "you have it already.</text>"
         "<item name='can' called='tin can' used_at='door' found_at='shed'/>",
         "names the tin can and where it lies (shed), which a player may have taken"},
        {"<text id='9'>The gate is locked: the tin can lies in the shed; the rusty key from the "
         "barn would open it.</text>"
         "<item name='key' called='rusty key' used_at='door' found_at='barn'/>"
         "<item name='can' called='tin can' used_at='door' found_at='shed'/>",
         "names the tin can and where it lies (shed), which a player may have taken"},
        // The game knows whether an item is taken: no text, note or answer, leaves it open.
        {"<text id='9' done='flag:x'>The tin can lies in the shed, if not taken yet.</text>"
         "<item name='can' called='tin can' used_at='door' found_at='shed'/>",
         "the text 9 \"The tin can lies in the shed, if not taken yet.\" says \"if not taken "
         "yet\": name the item by where it comes from"},
        // A shut zone's refusal is swapped while the item that opens it is held, not another.
        {"<text id='9'>The gate is locked: the tin can in the shed would open it.</text>"
         "<item name='key' called='rusty key' used_at='door' found_at='barn'/>"
         "<item name='can' called='tin can' used_at='door' found_at='shed'/>"
         "<level path='data/levels/a.xml'><zone name='gate' rect='0 0 9 9' opened_by='key' "
         "locked_text='9'/></level>",
         "names the tin can and where it lies (shed), which a player may have taken"},
        {"<text id='5'>Rusty key</text><item name='key' called='rusty key'/>"
         "<level path='data/levels/a.xml'><find_list><FoundItem name='key' text='5' "
         "item_text='5'/></find_list></level>",
         "data/levels/a.xml: the found text \"Rusty key\" of the item key only repeats its name"},
        {"<text id='5'>A rusty old key.</text><text id='6'>Rusty key</text>"
         "<item name='key' called='rusty key' used_at='door' found_at='barn'/>"
         "<level path='data/levels/a.xml' label='Barn'><zone name='door' rect='0 0 9 9' "
         "called='door'/><find_list><FoundItem name='key' text='5' item_text='6'/></find_list>"
         "</level>",
         "the found text \"A rusty old key.\" of the item key does not say what it is for: it "
         "names no place where it is used (door)"},
        {"<text id='5'>A rusty key for the door.</text><text id='6'>Rusty key</text>"
         "<picture path='images/a/key_icon' size='80 80' label=''/><item name='key' "
         "called='rusty key'/><level path='data/levels/a.xml'><find_list><FoundItem name='key' "
         "text='5' item_text='6' item_image='images/a/key_icon'/></find_list></level>",
         "has the icon images/a/key_icon, which carries no name"},
        // A label across a shape drawn onto its picture (a bar over a caption).
        {"<picture path='images/a/box' size='200 200' label='box' label_box='10 80 180 40' "
         "marks='box 90 0 20 200 ff0000'/>",
         "images/a/box.png: the label \"box\" lies across a shape drawn at 90 0 20 x 200"},
        // Signs of ways: an arrow sign lies on a way, open or still to open; its way's tooltip
        // names the sign's place; a way the story may turn to another place names that too.
        {"<level path='data/levels/a.xml' label='Yard'><object picture='images/a/sign' "
         "pos='400 160' size='180 60' shape='box' label='\xE2\x86\x91 Garage'/></level>",
         "data/levels/a.xml: the sign \"\xE2\x86\x91 Garage\" shows a way, but no way under it is "
         "open"},
        {"<level path='data/levels/b.xml' label='Garage'/><level path='data/levels/a.xml' "
         "label='Yard'><object picture='images/a/sign' pos='400 160' size='180 60' shape='box' "
         "label='\xE2\x86\x91 Garage'/><zone name='in' rect='400 150 600 240' cursor='up' "
         "transfert_to='data/levels/b.xml'/></level><profile_state of='end' "
         "level='data/levels/a.xml'><zone list='disabled' name='in'/></profile_state>",
         "data/levels/a.xml: the sign \"\xE2\x86\x91 Garage\" shows a way, but no way under it is "
         "open at "
         "chapter end or later"},
        {"<text id='7'>Into the shed</text><level path='data/levels/b.xml' label='Secret shed'/>"
         "<level path='data/levels/a.xml' label='Yard'><object picture='images/a/sign' "
         "pos='400 160' size='180 60' shape='box' label='\xE2\x86\x92 Secret shed'/><zone "
         "name='go' "
         "rect='400 150 600 240' cursor='right' text='7' transfert_to='data/levels/b.xml'/>"
         "</level>",
         "data/levels/a.xml: the tooltip \"Into the shed\" of the way go does not name the place "
         "its sign \"\xE2\x86\x92 Secret shed\" names"},
        {"<level path='data/levels/level_21_blockage_way/level_21_blockage_way.xml' "
         "label='Stone passage'/><level "
         "path='data/levels/level_21_blockage_way/level_21_unblocked_way.xml' label='Open way'/>"
         "<level path='data/levels/a.xml' label='Fork'><object picture='images/a/sign' "
         "pos='400 160' size='180 60' shape='box' label='\xE2\x86\x91 Stone passage'/><zone "
         "name='go' "
         "rect='400 150 600 240' cursor='up' "
         "transfert_to='data/levels/level_21_blockage_way/level_21_blockage_way.xml'/></level>",
         "data/levels/a.xml: the sign \"\xE2\x86\x91 Stone passage\" names a place, but its exit "
         "go leads "
         "to \"Open way\""},
        // Two locations of one title (letter case aside).
        {"<level path='data/levels/a.xml' label='Cowshed'/><level path='data/levels/b.xml' "
         "label='cowshed'/>",
         "data/levels/b.xml: the title \"cowshed\" is also data/levels/a.xml's"},
        // A text of a passing state of the story without the span it is written for.
        {"<text id='5'>The door is open now.</text>",
         "text 5 \"The door is open now.\" speaks of a passing state (\"now\") but names no "
         "span of the story"},
        {"<text id='5'>The mower still has no chain.</text><level path='data/levels/a.xml'>"
         "<zone name='mower' rect='0 0 9 9' text='5' locked_text='5'/></level>",
         "text 5 \"The mower still has no chain.\" speaks of a passing state (\"still\")"},
        // What a close-up asks for while its use leaves it open (the apparatus's last ask).
        {"<text id='1208'>Another print to compare it with?</text>",
         "text 1208 \"Another print to compare it with?\", what a close-up asks for in one of "
         "its states, names no span of the story (since, until)"},
        {"<text id='5'>The door is shut.</text><level path='data/levels/a.xml'>"
         "<zone name='door' rect='0 0 9 9' locked_text='5'/></level>"
         "<profile_state of='end'><zone list='unlocked' name='door'/></profile_state>",
         "data/levels/a.xml: the locked text 5 \"The door is shut.\" of door, a place the story "
         "opens, names no span of the story (until)"},
        // The message panel shows a locked text on one line.
        {"<font path='fonts/simpleFont.txt' size='16'/>"
         "<text id='5'>The attendant wants something shiny for it, such as the car mirror the "
         "scarecrow in the alley wears as an eye: hand it over from the item bar.</text>"
         "<level path='data/levels/a.xml'><zone name='outfit' rect='0 0 9 9' locked_text='5'/>"
         "</level>",
         "pixels wide on its one line, wider than the screen (1024)"},
        // What drifts across a location is scenery: no band, no words.
        {"<level path='data/levels/a.xml'><object picture='images/a/sky' pos='0 0' "
         "size='200 30' scroll_x_speed='0.01'/></level>",
         "data/levels/a.xml: images/a/sky drifts across the screen as a band: 198 of its 200 "
         "columns are seen in one stretch"},
        {"<level path='data/levels/a.xml'><object picture='images/a/sky' pos='0 0' "
         "size='200 30' shape_box='40 0 120 30' label='sky' scroll_x_speed='0.01'/></level>",
         "data/levels/a.xml: images/a/sky drifts across the screen with words on it"},
    };
    for (const Case& c : cases)
        EXPECT_NE(Messages(c.chapter).find(c.message), std::string::npos) << c.chapter;
}

// A zone answers over what is drawn: a thing's tooltip on the grass below a wing misleads, and so
// does a way's on the open ground below its sign; a way's zone may reach a little further round
// its sign than a thing's, where its arrow shows.
TEST_F(DataLintTest, CreditsThatNameASourcePathAreReported)
{
    const std::string chapter =
        "<copy source='credits.txt' path='data/credits.txt' encoding='utf-16'/>";
    std::ofstream(folder / "sample" / "credits.txt") << "Pictures\ndrawn by scripts/paint\n";
    EXPECT_NE(
        Messages(chapter).find("data/credits.txt: the credits name the path \"scripts/paint\""),
        std::string::npos);
    std::ofstream(folder / "sample" / "credits.txt") << "Pictures\ndrawn by the team\n";
    EXPECT_EQ(Messages(chapter).find("the credits name"), std::string::npos);
}

TEST_F(DataLintTest, AThingsZoneAnswersOnlyNearWhatIsDrawn)
{
    const struct
    {
        const char* what;
        const char* zone;
        const char* reported; // "" for none
    } cases[] = {
        {"a thing's zone reaching 60 pixels below it",
         "<zone name='to_wing' rect='100 180 320 420' cursor='magnifier' text='1'/>",
         "data/levels/a.xml: the zone to_wing (\"An old plane wing\") answers at 100 376, more "
         "than 16 pixels from anything drawn, as first shown"},
        {"a thing's zone a few pixels round it",
         "<zone name='to_wing' rect='100 170 320 370' cursor='magnifier' text='1'/>", ""},
        {"a way's zone reaching 80 pixels below its sign",
         "<zone name='to_yard' transfert_to='data/levels/a.xml' rect='110 180 310 440' "
         "cursor='left' text='1'/>",
         "data/levels/a.xml: the zone to_yard (\"An old plane wing\") answers at 110 400, more "
         "than 40 pixels from anything drawn, as first shown"},
        {"a way's zone a little round its sign",
         "<zone name='to_yard' transfert_to='data/levels/a.xml' rect='90 150 330 390' "
         "cursor='left' text='1'/>",
         ""},
        {"a zone without a tooltip", "<zone name='grass' rect='0 0 1024 700'/>", ""},
    };
    for (const auto& c : cases)
    {
        const std::string messages =
            Messages(std::string("<text id='1'>An old plane wing</text>"
                                 "<level path='data/levels/a.xml'><object "
                                 "picture='images/a/wing' pos='110 180' size='200 180' "
                                 "label='plane wing'/>") +
                     c.zone + "</level>");
        if (*c.reported)
            EXPECT_NE(messages.find(c.reported), std::string::npos) << c.what << "\n" << messages;
        else
            EXPECT_EQ(messages.find("pixels from anything drawn"), std::string::npos)
                << c.what << "\n"
                << messages;
    }
}

// An unlabelled picture a zone answers on reads as part of the labelled thing it touches; one
// floating apart looks like a thing of its own with no name.
TEST_F(DataLintTest, AnUnlabelledPartTouchesItsLabelledThing)
{
    const struct
    {
        const char* what;
        const char* handlePos;
        bool reported;
    } cases[] = {
        {"a handle floating 60 pixels above the mower", "700 320", true},
        {"a handle standing on the mower", "700 380", false},
    };
    for (const auto& c : cases)
    {
        const std::string messages = Messages(
            std::string("<text id='1'>The lawn mower</text><level path='data/levels/a.xml'>"
                        "<object picture='images/a/mower' pos='680 460' size='200 110' "
                        "label='mower'/><object picture='images/a/handle' pos='") +
            c.handlePos +
            "' size='120 80' shape='triangle'/><zone name='to_mower' rect='680 320 880 570' "
            "cursor='magnifier' text='1'/></level>");
        EXPECT_EQ(messages.find("data/levels/a.xml: handle has no label and touches no labelled "
                                "thing, yet the zone to_mower answers on it") != std::string::npos,
                  c.reported)
            << c.what << "\n"
            << messages;
    }
}

TEST_F(DataLintTest, CloudsDriftingWithClearSkyAtTheirEndsPass)
{
    const std::string messages = Messages(
        "<level path='data/levels/a.xml'><object picture='images/a/clouds' pos='0 0' "
        "size='300 40' shape='disc' shape_box='20 4 100 30' marks='disc 150 6 120 30 f4f8fc' "
        "scroll_x_speed='0.01'/></level>");
    EXPECT_EQ(messages.find("drifts across the screen"), std::string::npos) << messages;
}

// The mini-game boards read as they play: each planted fault is reported.
TEST_F(DataLintTest, MiniGameBoardsThatDoNotSayWhatTheyShowAreReported)
{
    struct Case
    {
        std::string chapter;
        std::string message;
    };
    const std::string lawnFolder = "images/levels/level_10_lawn_mower_in_action/";
    const std::string mown =
        "<picture path='" + lawnFolder + "grass_2' size='96 96' colour='a6d672'/>";
    const std::string lawn = "<level path='data/levels/l.xml' type='lown_mower'>";
    const std::string dressUp =
        "<level path='data/levels/d.xml' type='dressup'>"
        "<object picture='images/d/character' pos='300 80' size='200 400' colour='c09070'/>";
    const std::string laser =
        "<level path='data/levels/k.xml' type='laser_lock'>"
        "<object picture='images/k/lamp_1' pos='350 452' size='48 48' queue='2' label='lamp'/>"
        "<object picture='images/k/lamp_2' pos='638 534' size='48 48' queue='2' label='lamp'/>"
        "<object picture='images/k/lamp_3' pos='732 289' size='48 48' queue='2' label='lamp'/>";
    const Case cases[] = {
        // Nothing drawn on the lawn: its grass looks like the cells the mower cannot enter.
        {mown + lawn + "<Locked><cell x='1' y='0'/></Locked></level>",
         "data/levels/l.xml: the lawn's cell (0, 0) looks like the cell (1, 0), where the mower "
         "cannot go"},
        // Grass drawn in the colour of the mown grass.
        {mown + lawn +
             "<object picture='images/l/grass' pos='0 0' size='768 768' colour='a6d672'/>"
             "<Locked><cell x='1' y='0'/></Locked></level>",
         "data/levels/l.xml: the grass of the lawn's cell (0, 0) looks like the mown grass"},
        {mown + lawn +
             "<object picture='images/l/sign' pos='700 20' size='120 40' label='lawn'/>"
             "</level>",
         "data/levels/l.xml: the label \"lawn\" of images/l/sign lies on the lawn's cell (7, 0)"},
        {"<picture path='" + lawnFolder + "grass_2' size='96 96' label='mown'/>",
         "grass_2: the mown grass carries the label \"mown\""},
        {"<text id='1691'>Fuel: %d</text><font path='fonts/simpleFont.txt' size='16'/>"
         "<picture path='images/interface/hud/text_back_left' size='8 32'/><picture path='" +
             lawnFolder + "lawn_mower' size='90 90'/>" + mown + lawn +
             "<object picture='images/l/title' pos='780 70' size='200 60' label='The lawn'/>"
             "</level>",
         "data/levels/l.xml: the fuel label \"Fuel: 4\" lies over the label \"The lawn\" of "
         "images/l/title"},
        {"<picture path='" + lawnFolder + "button' size='40 60'/><picture path='" + lawnFolder +
             "kanistra_2' size='96 96' label='fuel' label_box='0 0 40 30'/>" + lawn +
             "<Fuel><canister x='1' y='0' count='2'/></Fuel></level>",
         "data/levels/l.xml: the arrow " + lawnFolder +
             "button beside the mower on (0, 0) lies over the label \"fuel\" of the canister on "
             "(1, 0)"},
        // Turned pictures: the mower the board turns, an object the level turns or mirrors.
        {"<picture path='" + lawnFolder + "lawn_mower' size='80 70' label='mower'/>",
         "lawn_mower: the lawn mower's board turns it, so its label \"mower\" would read askew"},
        {"<level path='data/levels/a.xml'><object picture='images/a/sign' size='90 40' "
         "angle='180' label='exit'/></level>",
         "images/a/sign: data/levels/a.xml turns it, so its label \"exit\""},
        {"<level path='data/levels/a.xml'><object picture='images/a/sign' size='90 40' "
         "scale='-1 1' label='exit'/></level>",
         "images/a/sign: data/levels/a.xml turns it, so its label \"exit\""},
        // The laser lock: a lamp without a label, a propeller without a sign.
        {laser + "<object picture='images/k/lamp_4' pos='541 126' size='48 48' queue='2'/></level>",
         "data/levels/k.xml: the lamp images/k/lamp_4 at (572, 157) carries no label"},
        {laser + "</level>", "data/levels/k.xml: no lamp lies at (572, 157)"},
        // A glow added over a lit lamp that covers its words.
        {"<picture path='images/levels/level_18_laser_barrier_game/lamp_on' size='60 60' "
         "shape='disc' colour='ffff80'/>" +
             laser +
             "<object picture='images/k/lamp_4' pos='541 126' size='48 48' queue='2' "
             "label='lamp'/></level>",
         "data/levels/k.xml: the label \"lamp\" of the lamp images/k/lamp_4 lies under the glow "
         "images/levels/level_18_laser_barrier_game/lamp_on"},
        {laser + "<object picture='images/k/propeller_blade' pos='535 447' size='60 60' "
                 "queue='2'/></level>",
         "data/levels/k.xml: the propeller images/k/propeller_blade turns and so carries no words, "
         "and no label within 48 pixels"},
        {laser + "<object picture='images/k/propeller_blade' pos='535 447' size='60 60' "
                 "queue='2'/><object picture='images/k/sign' pos='700 20' size='72 36' "
                 "label='fan'/></level>",
         "data/levels/k.xml: the propeller images/k/propeller_blade turns"},
        // Dress-up: pieces put beside the figure, of another size, or under it.
        {"<picture path='images/d/hat' size='90 40'/>" + dressUp +
             "<object picture='images/d/hat_contour' pos='60 60' size='90 40'/></level>",
         "data/levels/d.xml: the piece images/d/hat put on hat_contour at (60, 60) is not drawn "
         "on the figure images/d/character"},
        {"<picture path='images/d/hat' size='90 90'/>" + dressUp +
             "<object picture='images/d/hat_contour' pos='350 80' size='90 40'/></level>",
         "data/levels/d.xml: the piece images/d/hat put on hat_contour (90 x 90) is not the size "
         "of its outline"},
        {"<picture path='images/d/hat' size='90 40'/>"
         "<level path='data/levels/d.xml' type='dressup'>"
         "<object picture='images/d/hat_contour' pos='350 80' size='90 40'/>"
         "<object picture='images/d/character' pos='300 80' size='200 400'/></level>",
         "data/levels/d.xml: the figure images/d/character is drawn over the piece images/d/hat"},
        {"<level path='data/levels/d.xml' type='dressup'>"
         "<object picture='images/d/hat_contour' pos='350 80' size='90 40'/></level>",
         "data/levels/d.xml: no figure (an object named \"character\")"},
        // A piece worn in the colour of the empty outlines reads as one still to find.
        {"<picture path='images/d/hat' size='90 40' colour='f0f0e0' label='hat'/>" + dressUp +
             "<object picture='images/d/hat_contour' pos='350 80' size='90 40' colour='e8e0d0' "
             "label='hat?'/></level>",
         "data/levels/d.xml: the piece images/d/hat put on hat_contour looks like the empty "
         "outline"},
        // What a mini-game draws for a thing has the colour of its icon: a mirror in the laser
        // box, a tray's piece (also a small one whose label fills it).
        {"<picture path='images/interface/icons/copper_mirror' size='80 80' shape='disc' "
         "colour='f04228'/><picture path='images/interface/mirror_icons_on_increase/"
         "copper_mirror' size='90 80' shape='disc' colour='c8d040' label='copper mirror'/>",
         "the laser box: images/interface/mirror_icons_on_increase/copper_mirror is not drawn in "
         "the colour of images/interface/icons/copper_mirror"},
        {"<picture path='images/levels/level_1_suitcase/camera_icon' size='80 80' shape='disc' "
         "colour='d0b030' label='camera'/><picture path='images/levels/level_1_suitcase/camera' "
         "size='64 22' colour='30a0c0' label='camera'/>",
         "the item tray: images/levels/level_1_suitcase/camera is not drawn in the colour of "
         "images/levels/level_1_suitcase/camera_icon"},
        // A loose puzzle piece is drawn shaded: its number stays readable.
        {"<level path='data/levels/p.xml' type='puzzle'><puzzle><piece image='images/p/piece_1' "
         "pos='0 0' right_pos='300 300' size='200 150' shape='box' colour='5028f0' label='4'/>"
         "</puzzle></level>",
         "data/levels/p.xml: the label \"4\" of images/p/piece_1 is hard to read on the loose, "
         "shaded piece"},
        // Every picture named after an item looks like its icon: the cover placed on a vent,
        // the cover lying on a location.
        {"<item name='cover' called='vent cover'/><picture path='images/interface/icons/cover' "
         "size='80 80' shape='disc' colour='3cf028'/><picture path='images/b/cover' "
         "size='120 80' shape='box' colour='3cf028'/>",
         "the item cover: images/b/cover is not drawn in the shape of "
         "images/interface/icons/cover"},
        {"<item name='cover' called='vent cover'/><picture path='images/interface/icons/cover' "
         "size='80 80' shape='disc' colour='3cf028'/><picture path='images/b/cover' "
         "size='120 80' shape='disc' colour='f0a328'/>",
         "the item cover: images/b/cover is not drawn in the colour of "
         "images/interface/icons/cover"},
    };
    for (const Case& c : cases)
        EXPECT_NE(Messages(c.chapter).find(c.message), std::string::npos) << c.chapter;
}

TEST_F(DataLintTest, ParticleFilesAreCheckedForFaultsAndMissingFrames)
{
    std::ofstream(folder / "sample" / "bad.ptc")
        << "<particles><emitter name='wrong'><type rate='lots' frames='a.png'/></emitter>"
           "<emitter name='right'><type frames='gone.png'/></emitter></particles>";
    const std::string messages =
        Messages("<copy path='particles/particles_pak.ptc' source='bad.ptc'/>");
    EXPECT_NE(messages.find("bad rate \"lots\""), std::string::npos) << messages;
    EXPECT_NE(messages.find("emitter right: frame images/particles/gone is missing"),
              std::string::npos)
        << messages;
}

// A zone's glow laid over the label of a sign runs over its letters; laid below the sign it
// keeps clear of it. A terrain item's sparkle is checked as well.
TEST_F(DataLintTest, AnEffectOverALabelIsReportedAndOneBesideItIsNot)
{
    std::ofstream(folder / "sample" / "glow.ptc")
        << "<particles><emitter name='glow'><type shape='rect 40 20' frames='glow.png' "
           "frame_size='10 10'/></emitter></particles>";
    const std::string level =
        "<copy path='particles/particles_pak.ptc' source='glow.ptc'/>"
        "<level path='data/levels/a.xml'><object picture='images/a/sign' pos='100 100' "
        "size='100 40' shape='box' label='Bar'/><zone name='to_bar' rect='100 100 200 240' "
        "cursor='left' emitter_name='particles/glow.emt' emitter_pos='150 ";
    const std::string over = Messages(level + "120'/></level>");
    EXPECT_NE(over.find("data/levels/a.xml: the effect glow of to_bar runs over the label "
                        "\"Bar\""),
              std::string::npos)
        << over;
    const std::string below = Messages(level + "200'/></level>");
    EXPECT_EQ(below.find("runs over the label"), std::string::npos) << below;
    // A terrain item's sparkle without a place of its own stands on the middle of its picture.
    const std::string item =
        Messages("<copy path='particles/particles_pak.ptc' source='glow.ptc'/>"
                 "<level path='data/levels/a.xml'><object picture='images/a/cup' pos='100 100' "
                 "size='100 40' shape='box' label='cup'/><terrain_items><Item name='cup' "
                 "emitter_name='glow'/></terrain_items></level>");
    EXPECT_NE(item.find("the effect glow of cup runs over the label \"cup\""), std::string::npos)
        << item;
}

// Each label of a thing whose click leads away or opens a close-up names that place: its words
// are the head of the place's title, the part before a comma or colon that qualifies it.
TEST_F(DataLintTest, ASignNamesThePlaceItLeadsTo)
{
    struct Case
    {
        const char* sign;
        const char* title;
        bool names;
    };
    const Case cases[] = {
        {"\xE2\x86\x93 Road", "Farm yard", false},
        {"\xE2\x86\x90 Bar", "Bar toilet", false},
        {"\xE2\x86\x93 Road", "Road", true},
        {"\xE2\x86\x91 Stable", "Stable, inside", true},
        {"table", "The table: a photo lies on it", true},
    };
    for (const Case& c : cases)
    {
        const std::string messages = Messages(
            std::string("<level path='data/levels/b.xml' label='") + c.title +
            "'/><level path='data/levels/a.xml' label='Bar'><object picture='images/a/sign' "
            "pos='400 560' size='180 60' shape='box' label='" +
            c.sign +
            "'/><zone name='go' rect='400 550 600 640' cursor='down' enabled='0' "
            "transfert_to='data/levels/b.xml'/></level>");
        const std::string report = std::string("data/levels/a.xml: the sign \"") + c.sign +
                                   "\" names a place, but its exit go leads to \"" + c.title + "\"";
        EXPECT_EQ(messages.find(report) != std::string::npos, !c.names) << messages;
    }
    // A close-up's title is its picture's label; a zone locked for good leads nowhere.
    const std::string closeUp = Messages(
        "<picture path='images/levels/level_10_house_steps_lantern/picture_1' size='503 480' "
        "label='The lantern: it needs kerosene'/><closeup "
        "path='data/levels/level_10_house_steps_lantern/level_10_house_steps_lantern.xml' "
        "back='images/levels/level_10_house_steps_lantern/picture_1'/>"
        "<level path='data/levels/a.xml'><object picture='images/a/lamp' pos='100 100' "
        "size='100 100' label='lamp'/><zone name='to_cerosine_lantern' rect='100 100 200 200' "
        "cursor='magnifier'/><object picture='images/a/glass' pos='300 100' size='100 100' "
        "label='glass'/><zone name='to_cerosine_lantern' rect='300 100 400 200' "
        "cursor='magnifier' text='1' locked_text='1'/></level><text id='1'>A glass</text>");
    EXPECT_NE(closeUp.find("data/levels/a.xml: the sign \"lamp\" names a place, but its close-up "
                           "to_cerosine_lantern leads to \"The lantern: it needs kerosene\""),
              std::string::npos)
        << closeUp;
    EXPECT_EQ(closeUp.find("the sign \"glass\""), std::string::npos) << closeUp;
}

// Two signs a location shows at once never name the same place, whatever their arrows.
TEST_F(DataLintTest, TwoSignsOnOneScreenNamingOnePlaceAreReported)
{
    struct Case
    {
        const char* second;
        bool reported;
    };
    const Case cases[] = {
        {"\xE2\x86\x92 Farm yard", true},
        {"\xE2\x86\x91 the farm yard", true},
        {"\xE2\x86\x91 Farmer's house", false},
    };
    for (const Case& c : cases)
    {
        const std::string messages =
            Messages(std::string("<level path='data/levels/a.xml' label='Cowshed'><object "
                                 "picture='images/a/up' pos='400 40' size='180 80' label='") +
                     c.second +
                     "'/><object picture='images/a/right' pos='880 440' size='120 130' "
                     "label='\xE2\x86\x93 Farm yard'/></level>");
        EXPECT_EQ(messages.find("name the same place") != std::string::npos, c.reported)
            << c.second << "\n"
            << messages;
    }
}

// A sign of a way names its place with a capital, as the others do; other labels may not.
TEST_F(DataLintTest, ASignInLowerCaseIsReported)
{
    struct Case
    {
        const char* label;
        bool reported;
    };
    const Case cases[] = {
        {"\xE2\x86\x92 air trunk", true},
        {"\xE2\x86\x91 the farm yard", true},
        {"\xE2\x86\x92 Air trunk", false},
        {"air trunk", false},
    };
    for (const Case& c : cases)
    {
        const std::string messages =
            Messages(std::string("<level path='data/levels/a.xml' label='Road fork'><object "
                                 "picture='images/a/sign' pos='400 40' size='180 80' label='") +
                     c.label + "'/></level>");
        EXPECT_EQ(messages.find("begins in lower case") != std::string::npos, c.reported)
            << c.label << "\n"
            << messages;
    }
}

// A text that speaks of "the laser box there" shows where the laser box is.
TEST_F(DataLintTest, AThingSpokenOfAsThereIsOnTheScreen)
{
    struct Case
    {
        const char* text;
        const char* shownOn; // the level of the zone showing the text
        bool reported;
    };
    const Case cases[] = {
        {"Its laser box there may turn it off.", "data/levels/yard.xml", true},
        {"Its laser box there may turn it off.", "data/levels/shed.xml", false},
        {"The laser box beside the shed may turn it off.", "data/levels/yard.xml", false},
    };
    for (const Case& c : cases)
    {
        const std::string shed = std::string(c.shownOn) == "data/levels/shed.xml"
                                     ? "<zone name='laser' rect='0 0 50 50' text='7'/>"
                                     : "";
        const std::string messages =
            Messages(std::string("<text id='6'>The laser box</text><text id='7'>") + c.text +
                     "</text><level path='data/levels/yard.xml' label='Yard'>" +
                     (shed.empty() ? "<zone name='laser' rect='0 0 50 50' text='7'/>" : "") +
                     "</level><level path='data/levels/shed.xml' label='Shed'><zone name='box' "
                     "rect='100 100 200 200' text='6' called='laser box'/>" +
                     shed + "</level>");
        EXPECT_EQ(messages.find("speaks of the laser box there") != std::string::npos, c.reported)
            << c.text << " " << c.shownOn << "\n"
            << messages;
    }
}

// A dialog zone with the magnifier cursor takes a held item; an effect beside a taken object,
// or on an object nobody takes, stays where it belongs; a looping panel that says to click and
// a panel whose animation plays once wait rightly.
TEST_F(DataLintTest, HeldItemZonesEffectsAndWaitingPanelsThatAreSoundPass)
{
    const std::string messages =
        Messages("<level path='data/levels/a.xml'><zone name='start_crow_bar_game' "
                 "rect='0 0 9 9' cursor='magnifier'/>"
                 "<zone name='pit' rect='20 0 29 9' cursor='interaction' item_name='scrap'/>"
                 "<zone name='ledge' rect='40 0 49 9' cursor='interaction' item_name='cup' "
                 "no_item_text='6'/>"
                 "<zone name='door' rect='60 0 69 9' cursor='interaction' item_name='cup' "
                 "locked_text='6'/>"
                 "<object picture='images/a/cup' pos='100 100' size='40 40'/>"
                 "<object picture='images/a/clock' pos='300 100' size='40 40'/>"
                 "<object picture='particles/item_sparkle.emt' pos='140 140'/>"
                 "<object picture='particles/hint.emt' pos='310 110'/>"
                 "<find_list><Object image='cup'/></find_list></level>"
                 "<text id='5'>(Click to read on.)</text><text id='6'>Hello</text>"
                 "<level path='data/comics/p.xml' type='frame_comics'>"
                 "<frame xml='data/comics/f.xml'><object picture='images/a/x' size='4 4' "
                 "animation='data/animations/w.anm'/><bubble text='6' bulb_image='images/b'/>"
                 "<bubble text='5' bulb_image='images/b'/></frame>"
                 "<frame xml='data/comics/g.xml'><object picture='images/a/x' size='4 4' "
                 "animation='data/animations/w.anm' animation_loop='0'/></frame></level>");
    for (const char* problem : {"drops a held item", "which the player takes", "waits for a click",
                                "no cursor", "a click without it says nothing"})
        EXPECT_EQ(messages.find(problem), std::string::npos) << problem << "\n" << messages;
}

TEST_F(DataLintTest, AMaskBesideItsPictureAndAFreeHitPointPass)
{
    const std::string messages =
        Messages("<picture path='images/a/door'/><picture path='images/a/_door'/>"
                 "<level path='data/levels/a.xml'>"
                 "<object picture='images/a/low' pos='0 0' size='40 40'/>"
                 "<object picture='images/a/high' pos='30 30' size='40 40' queue='2'/></level>");
    EXPECT_EQ(messages.find("alpha masks"), std::string::npos) << messages;
    EXPECT_EQ(messages.find("covers"), std::string::npos) << messages;
    EXPECT_EQ(messages.find("data/levels/a.xml"), std::string::npos) << messages;
}

TEST_F(DataLintTest, ALocationNamingItsOwnObjectsPicturesAndTextsPasses)
{
    const std::string messages = Messages(
        "<text id='1'>Cup</text><text id='2'>Box</text><item name='cup' called='cup' "
        "found_at='a'/>"
        "<text id='3'>A cup to drink from</text><text id='4'>A box to keep things in</text>"
        "<item name='box' called='box' found_at='a'/>"
        "<picture path='images/a/icon'/><picture path='images/a/box_icon'/>"
        "<picture path='images/a/back'/>"
        "<level path='data/levels/a.xml'>"
        "<object picture='images/a/Cup' pos='0 0' size='40 40'/>"
        "<object picture='images/a/box' pos='100 0' size='40 40' label=''/>"
        "<find_list><Object text='1' image='CUP' image2='box'/>"
        "<FoundItem name='cup' text='3' item_text='1' item_image='images/a/icon' "
        "image='images/a/icon.png'/></find_list>"
        "<containers><Pair object='cup' container='box'/></containers>"
        "<terrain_items><Item name='box' item_image='images/a/box_icon' text='4' item_text='2'/>"
        "</terrain_items>"
        "</level>"
        "<closeup path='data/levels/a_closeup.xml' back='images/a/back' foundItem='images/a/icon'>"
        "<FoundItem name='cup' text='3' item_text='1' image='images/a/icon'/></closeup>");
    for (const char* wrong : {"data/levels/a", "no object"})
        EXPECT_EQ(messages.find(wrong), std::string::npos) << messages;
}

TEST_F(DataLintTest, LongLabelsAreFittedAndTextsKeepTheirSpaces)
{
    // Smaller type and wrapping fit a long label on a small disc; the trailing space of a
    // text written before a number survives; numbered things and formats read as words; the
    // arrows, close-up and item pictures pass.
    const std::string messages =
        Messages("<picture path='images/a/x' size='80 80' shape='disc' label='Thin whisky bottle'/>"
                 "<picture path='images/a/z' size='80 80' label='key 2'/>"
                 "<text id='1691'>Fuel: %d</text>"
                 "<picture path='images/a/y' size='80 80' shape='disc' colour='f0e0c0' label='y'/>"
                 "<text id='310'>Stickers: </text>"
                 "<picture path='images/interface/settings/button_left' size='24 24' "
                 "shape='triangle_left'/>"
                 "<picture path='images/interface/increase_dialog/dialog_form' size='569 561' "
                 "opening='43 22 483 460'/><picture path='images/c/back' size='503 480'/>"
                 "<closeup path='data/levels/c/c.xml' back='images/c/back'/>"
                 "<picture path='images/a/icon' shape='disc' colour='ff0000' label='k'/>"
                 "<picture path='images/a/big' size='200 160' shape='disc' colour='ff0000'/>"
                 "<text id='7'>K</text><text id='8'>A k for the door</text>"
                 "<item name='k' called='k' found_at='a'/>"
                 "<level path='data/levels/a.xml'><find_list><FoundItem name='k' text='8' "
                 "item_text='7' item_image='images/a/icon' image='images/a/big'/></find_list>"
                 "</level>");
    for (const char* wrong : {"images/a/x", "images/a/y", "images/a/z", "text 310", "text 1691",
                              "button_left: the arrow", "images/c/back", "item k"})
        EXPECT_EQ(messages.find(wrong), std::string::npos) << wrong << "\n" << messages;
}

TEST_F(DataLintTest, ZonesMarkedByALabelledObjectThatStandsOutPass)
{
    // A pale sign on a dark backdrop, a dark outline on a pale backdrop (the fill alike), an
    // exit whose sign shows its way, and a zone of a board that routes no click to its zones.
    const std::string messages = Messages(
        "<level path='data/levels/a.xml' colour='202020' colour_to='202020'>"
        "<object picture='images/a/sign' pos='10 210' size='80 60' colour='f0e8d0' "
        "label='Exit'/><zone name='out' rect='0 200 100 300'/>"
        "<object picture='images/a/way' pos='210 210' size='80 60' colour='f0e8d0' "
        "label='\xE2\x86\x91 Up'/><zone name='up' transfert_to='data/levels/a.xml' "
        "rect='200 200 300 300' cursor='up'/></level>"
        "<level path='data/levels/b.xml' colour='e0e0e0' colour_to='e0e0e0'>"
        "<object picture='images/b/box' pos='110 210' size='80 60' colour='e0e0e0' "
        "label='box'/><zone name='box' rect='100 200 200 300'/></level>"
        "<level path='data/levels/p.xml' type='puzzle'><zone name='z' rect='0 0 10 10'/></level>");
    for (const char* wrong : {"is not drawn", "showing its way"})
        EXPECT_EQ(messages.find(wrong), std::string::npos) << wrong << "\n" << messages;
}

TEST_F(DataLintTest, LabelsMovedClearOfWhatIsDrawnOverThemPass)
{
    // A title under the clouds' strip, a box the story replaces by an open one where it stood,
    // a cut lock laid on the lock above its label, a ladder set against a window reaching well
    // above it, a close-up's title above the item lying in it, a name field with its prompt
    // beside a profile list whose rows end at its arrows.
    const std::string messages = Messages(
        "<level path='data/levels/a.xml' label='Attic' label_box='10 700 1004 60'>"
        "<object picture='images/a/cloud' pos='0 0' size='1024 120'/>"
        "<object picture='images/a/box_closed' pos='100 300' size='80 120' label='letters'/>"
        "<object picture='images/a/lock' pos='731 407' size='60 103' label='padlock' "
        "label_box='6 76 48 24'/><object picture='images/a/window' pos='242 310' "
        "size='136 200' label='window' label_box='8 150 120 40'/>"
        "</level><picture path='images/a/box_open' size='80 120' label='open'/>"
        "<picture path='images/a/cut_lock' size='60 70'/>"
        "<picture path='images/a/ladder' size='120 120'/>"
        "<profile_state of='end'><added level='data/levels/a.xml' image='images/a/cut_lock' "
        "pos='731 407' layer='3'/><added level='data/levels/a.xml' image='images/a/ladder' "
        "pos='255 223' layer='3'/>"
        "<added level='data/levels/a.xml' image='images/a/box_open' "
        "pos='100 300' layer='5'/><deleted level='data/levels/a.xml' "
        "image='images/a/box_closed'/></profile_state>"
        "<picture path='images/c/back' size='503 480' label='The old tank' "
        "label_box='20 20 463 50'/><picture path='images/c/tank' size='200 200'/>"
        "<closeup path='data/levels/c/c.xml' back='images/c/back' foundItem='images/c/tank' "
        "foundItemPos='180 150'/>"
        "<font path='fonts/simpleFont.txt' size='16'/>"
        "<picture path='images/interface/create_user_dialog/dialog_form' size='380 260'/>"
        "<picture path='images/interface/create_user_dialog/entryfield' size='290 60' "
        "colour='d8c8a0' outline='0' band='0 34 f8f0e0' label='Type your name' "
        "label_box='0 36 290 24'/>"
        "<picture path='images/interface/user_manager_dialog/dialog_form' size='393 420'/>"
        "<picture path='images/interface/user_manager_dialog/button_up' size='24 24'/>");
    for (const char* wrong : {"covers the label", "askew", "the name dialog", "the profile list"})
        EXPECT_EQ(messages.find(wrong), std::string::npos) << wrong << "\n" << messages;
}

TEST_F(DataLintTest, TooltipsOnAWholeBackingBesideTheCursorPass)
{
    // Backing pictures opaque to their edges with a middle two pixels wide; cursors drawn left
    // of the hot spot, and arrows the tooltip moves away from.
    const std::string messages = Messages(
        "<font path='fonts/simpleFont.txt' size='16'/><text id='5'>The safe</text>"
        "<picture path='images/interface/hud/text_back_left' size='10 28' band='0 28 f0e8d8'/>"
        "<picture path='images/interface/hud/text_back_middle' size='2 28' band='0 28 f0e8d8'/>"
        "<picture path='images/interface/hud/text_back_right' size='10 28' band='0 28 f0e8d8'/>"
        "<series path='images/interface/cursors/magnifier/magnifier' count='12' size='64 64' "
        "shape='ring' shape_box='0 17 30 30'/>"
        "<series path='images/interface/cursors/move_right/move_right' count='11' size='64 64' "
        "shape='triangle_right'/>"
        "<level path='data/levels/a.xml'>"
        "<zone name='safe' rect='0 200 100 300' cursor='magnifier' text='5'/>"
        "<zone name='way' rect='0 300 100 400' cursor='right' text='5'/></level>"
        // The pointer's tip meets the tooltip's line but no letter of it.
        "<picture path='images/interface/cursors/pointer' size='64 64' shape='arrow'/>"
        "<level path='data/levels/b.xml'>"
        "<zone name='shut' rect='0 200 100 300' cursor='poiter' text='5'/></level>");
    for (const char* wrong : {"text backing", "lies over the tooltip"})
        EXPECT_EQ(messages.find(wrong), std::string::npos) << wrong << "\n" << messages;
}

// A sign's words left of its middle, where the mouse rests and its way's tooltip starts; a
// close-up's label at its top, above the tooltip at its middle; a phrase panel clear of the
// screen's edges.
TEST_F(DataLintTest, LabelsClearOfTooltipsAndPanelsInsideTheScreenPass)
{
    const std::string messages = Messages(
        "<font path='fonts/simpleFont.txt' size='16'/><text id='5'>Back to the road</text>"
        "<text id='6'>The safe</text><level path='data/levels/a.xml' label='Yard'>"
        "<object picture='images/a/sign' pos='422 572' size='180 58' "
        "label='\xE2\x86\x93 Road to the farm' label_box='4 4 121 50'/><zone name='go_road' "
        "transfert_to='data/levels/a.xml' rect='412 566 612 636' cursor='down' text='5'/>"
        "<object picture='images/a/safe' pos='400 200' size='200 200' label='safe' "
        "label_box='10 10 180 30'/><zone name='safe' rect='400 200 600 400' cursor='magnifier' "
        "text='6'/></level>"
        "<picture path='images/interface/hud/comics_panel' size='1024 160' shape='panel' "
        "shape_box='0 6 1012 148'/>");
    for (const char* wrong : {"lies over the label", "edge of the screen"})
        EXPECT_EQ(messages.find(wrong), std::string::npos) << wrong << "\n" << messages;
}

// The main menu's second line, drawn through the profiles button's frame, keeps some room
// on each side: a line that only just fits between the bars reads as filling the box.
TEST_F(DataLintTest, TheGreetingKeepsRoomInsideItsFrame)
{
    const struct
    {
        const char* storyOver;
        bool reported;
    } cases[] = {
        {"The end. New player to play again.", true}, // fits with no room on its sides
        {"The end. New player, new game.", false},
        {"Over.", false},
    };
    for (const auto& c : cases)
    {
        const std::string messages = Messages(
            std::string("<font path='fonts/simpleFont.txt' size='16'/><text id='204'>Hi %s</text>"
                        "<text id='205'>Go.</text><text id='206'>") +
            c.storyOver +
            "</text><picture path='images/interface/main_menu/button_profiles' size='300 72' "
            "shape='frame' colour='c0a040' band='51 72 c0a040'/>");
        EXPECT_EQ(messages.find("touches it") != std::string::npos, c.reported)
            << c.storyOver << "\n"
            << messages;
    }
}

// A text the code writes on a level is judged against what is drawn under it, where it stands:
// "Loading..." in black, centred at 512 with its baseline at 650, over a light backdrop.
TEST_F(DataLintTest, ATextOnALevelIsJudgedAgainstWhatLiesUnderIt)
{
    const struct
    {
        const char* dark; // a dark object drawn over the backdrop
        bool reported;
    } cases[] = {
        {"pos='412 620' size='200 40'", true},   // under the whole text
        {"pos='500 640' size='6 6'", true},      // under a part of it
        {"pos='412 560' size='200 40'", false},  // above it
        {"pos='0 620' size='300 40'", false},    // beside it
        {"pos='-40 -40' size='200 200'", false}, // off the screen's corner
    };
    for (const auto& c : cases)
    {
        const std::string messages = Messages(
            std::string("<text id='230'>Loading...</text><font path='fonts/simpleFont.txt' "
                        "size='16'/><level path='data/levels/loadscreen.xml' type='load_screen' "
                        "colour='e0e0e0' colour_to='e0e0e0'><object "
                        "picture='images/loadscreen/dark' ") +
            c.dark + " colour='202040'/></level>");
        EXPECT_EQ(messages.find("\"Loading...\" has too little contrast") != std::string::npos,
                  c.reported)
            << c.dark << "\n"
            << messages;
    }
}

TEST_F(DataLintTest, LabelledThingsThatAnswerAClickPass)
{
    // A place shut for a time says so through a locked zone after its own; a place that takes
    // an item keeps its own handling; on a find list's level a click elsewhere is a wrong click.
    const std::string messages = Messages(
        "<text id='1'>Shut for now.</text>"
        "<level path='data/levels/a.xml'><object picture='images/a/stall' pos='100 100' "
        "size='100 100' label='stall'/><zone name='to_stall' transfert_to='data/levels/a.xml' "
        "rect='100 100 200 200' cursor='magnifier' enabled='0'/><zone name='stall_shut' "
        "rect='100 100 200 200' cursor='poiter' text='1' locked_text='1'/>"
        "<object picture='images/a/vent' pos='300 100' size='100 100' label='vent'/>"
        "<zone name='use_vent' rect='300 100 400 200' cursor='interaction' item_name='cover'/>"
        "</level><profile_state of='end'><zone list='disabled' name='use_vent'/><deleted "
        "level='data/levels/a.xml' image='images/a/vent'/></profile_state>"
        "<level path='data/levels/b.xml'><object picture='images/b/cup' pos='0 0' size='40 40' "
        "label='cup'/><object picture='images/b/clock' pos='100 0' size='40 40' label='clock'/>"
        "<object picture='images/b/box' pos='200 0' size='40 40' label='box'/>"
        "<object picture='images/b/fish' pos='300 0' size='40 40' label='fish'/>"
        "<zone name='fish' rect='300 0 340 40' cursor='poiter' text='1' locked_text='1'/>"
        "<find_list><Object image='cup'/></find_list>"
        "<terrain_items><Item name='box'/></terrain_items></level>"
        "<picture path='images/b/clock_opened' size='40 40'/>");
    EXPECT_EQ(messages.find("answers a click"), std::string::npos) << messages;
}

// What the story adds answers while it is there through a zone the same state turns on, named
// as the story names it; what it takes away is not asked to answer once it is gone.
TEST_F(DataLintTest, ThingsTheStoryAddsOrTakesAwayAnswerWhileTheyAreThere)
{
    const std::string messages = Messages(
        "<text id='1'>Smoke</text><level path='data/levels/a.xml'>"
        "<object picture='images/a/laser' pos='100 100' size='100 100' label='laser'/>"
        "<zone name='laser_shut' rect='100 100 200 200' cursor='poiter' text='1' "
        "locked_text='1'/><zone name='to_room' rect='600 200 700 300' cursor='poiter' text='1' "
        "locked_text='1' enabled='0'/></level><picture path='images/a/smoke' size='80 60' "
        "label='smoke'/><profile_state of='end'><added level='data/levels/a.xml' "
        "image='images/a/smoke' pos='610 220' layer='4'/><deleted level='data/levels/a.xml' "
        "image='images/a/laser'/><zone list='disabled' name='laser_shut'/><zone list='enabled' "
        "name='to_room'/></profile_state>");
    EXPECT_EQ(messages.find("answers a click"), std::string::npos) << messages;
    // Unlabelled, the story's changes of a thing: a light on the apparatus, an opened box where
    // the closed one stood.
    const std::string changes = Messages(
        "<level path='data/levels/a.xml'><object picture='images/a/apparatus' pos='60 330' "
        "size='170 170' label='apparatus' label_box='10 110 150 50'/><object "
        "picture='images/a/box_closed' pos='400 300' size='80 120' label='letters'/></level>"
        "<picture path='images/a/light' size='60 60' shape='disc'/><picture "
        "path='images/a/box_open' size='80 120'/><profile_state of='end'><added "
        "level='data/levels/a.xml' image='images/a/light' pos='89 374' layer='4'/><added "
        "level='data/levels/a.xml' image='images/a/box_open' pos='400 300' layer='5'/><deleted "
        "level='data/levels/a.xml' image='images/a/box_closed'/></profile_state>");
    EXPECT_EQ(changes.find("which the story adds, has no label"), std::string::npos) << changes;
    // A place the story has closed every way to is not asked to answer there: the table whose
    // place to use an item is off, once its only way in is off too; while that way is on, it is.
    const auto table = [&](const std::string& alsoOff)
    {
        return Messages(
            "<level path='data/levels/attic.xml'><zone name='to_table' rect='0 0 100 100' "
            "transfert_to='data/levels/table.xml' cursor='magnifier'/></level>"
            "<level path='data/levels/table.xml'><object picture='images/t/table' pos='100 100' "
            "size='100 100' label='table'/><zone name='to_puzzle' rect='100 100 200 200' "
            "cursor='interaction' item_name='pieces'/></level><profile_state of='end'>"
            "<zone list='disabled' name='to_puzzle'/>" +
            alsoOff + "</profile_state>");
    };
    const std::string closed = table("<zone list='disabled' name='to_table'/>");
    EXPECT_EQ(closed.find("answers a click"), std::string::npos) << closed;
    const std::string open = table("");
    EXPECT_NE(open.find("data/levels/table.xml: table is labelled, but at times no zone answers "
                        "a click on it (to_puzzle may be off), at chapter end"),
              std::string::npos)
        << open;
}

// A labelled thing the story hangs over a shut place answers about itself, not the place.
TEST_F(DataLintTest, AnAddedThingAnsweringAboutAnotherIsReported)
{
    const struct
    {
        const char* answer;
        bool reported;
    } cases[] = {
        {"You wear the cowboy outfit now.", true},
        {"The car mirror on the hook paid for the outfit.", false},
    };
    for (const auto& c : cases)
    {
        const std::string messages = Messages(
            std::string("<text id='1'>The hook</text><text id='2'>") + c.answer +
            "</text><level path='data/levels/a.xml'><zone name='hook_shut' "
            "rect='100 100 300 300' cursor='poiter' text='1' locked_text='2'/></level><picture "
            "path='images/a/car_mirror' size='80 60' label='car mirror'/><profile_state "
            "of='end'><added level='data/levels/a.xml' image='images/a/car_mirror' pos='150 150' "
            "layer='4'/></profile_state>");
        EXPECT_EQ(messages.find("answers through hook_shut about something else") !=
                      std::string::npos,
                  c.reported)
            << c.answer << "\n"
            << messages;
    }
}

// An item named alike on its label, found text, pictures and objects, used at a zone whose
// tooltip names it; list lines named as their objects; a passing state tied to its span and a
// place's answer while its own zone is off.
// An item named by where it comes from reads true whether it lies there, is in the bar or is
// used.
TEST_F(DataLintTest, AnswersNamingItemsByWhereTheyComeFromPass)
{
    for (const char* text : {"The door is locked: the rusty key from the barn would open it.",
                             "The door is locked: the key from the barn would open it.",
                             "The door is locked: the rusty key found in the barn would open it."})
    {
        const std::string messages =
            Messages("<text id='9'>" + std::string(text) +
                     "</text><item name='key' called='rusty key' used_at='door' found_at='barn'/>");
        EXPECT_EQ(messages.find("text 9"), std::string::npos) << messages;
    }
}

TEST_F(DataLintTest, ThingsNamedAlikeAndPassingStatesTiedPass)
{
    const std::string messages = Messages(
        "<text id='5'>A rusty key: it opens the cowshed door.</text><text id='6'>Rusty key</text>"
        "<text id='7'>The cowshed door</text><text id='8'>Wheels</text><text id='9'>Cup</text>"
        "<text id='10' until='flag:open'>The door is still locked.</text>"
        "<text id='11'>Nothing more to find here just now.</text>"
        "<text id='12'>Out of the stable</text><text id='13'>The feeder</text>"
        "<text id='14'>Pieces of a photo</text><text id='15'>Rusty keys</text>"
        "<text id='1204' until='flag:lampa_in_apparat=true'>A lamp would fit.</text>"
        "<picture path='images/a/key_icon' size='80 80' label='Rusty key'/>"
        "<picture path='images/a/key_big' size='200 160' label='1 2 3'/>"
        "<item name='rusty_key' called='rusty key' used_at='to_door'/>"
        "<level path='data/levels/a.xml'>"
        "<object picture='images/a/rusty_key' pos='0 0' size='160 60' label='rusty key'/>"
        "<object picture='images/a/wheel_1' pos='0 100' size='160 60' label='wheel 1'/>"
        "<object picture='images/a/wheel_2' pos='200 100' size='160 60' label='wheel 2'/>"
        "<object picture='images/a/cup' pos='200 0' size='160 60' label='cup'/>"
        "<object picture='images/a/photo_1' pos='0 300' size='160 60' label='piece of a photo 1'/>"
        "<object picture='images/a/photo_2' pos='200 300' size='160 60' label='piece of a photo "
        "2'/>"
        "<object picture='images/a/door' pos='500 200' size='100 200' label='door'/>"
        "<object picture='images/a/sign' pos='700 500' size='120 60' label='\xE2\x86\x93 "
        "Stable, outside'/><zone name='out' rect='700 500 820 560' cursor='poiter' text='12'/>"
        "<object picture='images/a/pump' pos='700 200' size='120 60' label='running feeder'/>"
        "<zone name='pump' rect='700 200 820 260' cursor='poiter' text='13'/>"
        "<zone name='to_door' rect='500 200 600 400' cursor='magnifier' text='7' locked_text='10' "
        "called='cowshed door'/>"
        "<zone name='door_shut' rect='500 200 600 400' cursor='poiter' text='7' "
        "locked_text='11'/>"
        "<find_list><Object text='8' image='wheel_1' image2='wheel_2'/><Object text='9' "
        "image='cup'/><Object text='14' image='photo_1' image2='photo_2'/><Object text='15'/>"
        "<FoundItem name='rusty_key' text='5' item_text='6' "
        "item_image='images/a/key_icon' image='images/a/key_big'/></find_list></level>"
        "<profile_state of='end'><zone list='unlocked' name='to_door'/></profile_state>");
    for (const char* wrong :
         {"what the texts call", "called \"rusty key\"", "otherwise", "no level has",
          "name two things", "passing state", "story opens", "close-up asks"})
        EXPECT_EQ(messages.find(wrong), std::string::npos) << wrong << "\n" << messages;
}

TEST_F(DataLintTest, OnlyTheAtticTableMayWaitForItsTapedPhotoObject)
{
    // The glue board places the photo later; anywhere else its object is missing.
    const auto chapter = [](const std::string& level)
    {
        return "<picture path='images/a/icon'/><text id='1'>Photo</text><level path='" + level +
               "'><terrain_items><Item name='photo_with_scotch' text='1' item_text='1' "
               "item_image='images/a/icon' image='images/a/icon'/></terrain_items></level>";
    };
    const std::string attic =
        Messages(chapter("data/levels/level_8_attic_table/level_8_attic_table.xml"));
    EXPECT_EQ(attic.find("no object"), std::string::npos) << attic;
    EXPECT_NE(Messages(chapter("data/levels/a.xml")).find("no object"), std::string::npos);
}

// A story whose refusals name what opens them and whose words the screens show or its word
// list holds; each plant replaces one of its texts.
std::string StoryWithTexts(const std::map<int, std::string>& planted)
{
    std::map<int, std::string> texts = {
        {20, "A brass key: it opens the shed door."},
        {21, "Brass key"},
        {22, "The shed door"},
        {23, "The shed door is shut: the brass key opens it."},
        {24, "The farmer's door"},
        {25, "The farmer's door is shut: win the bet first."},
        {26, "The shed lock"},
        {27, "The lock wants its key: the bucket hides one."},
        {28, "Bucket"},
        {29, "Old rope"},
        {30, "An old rope, for the well."},
        {31, "The well"},
        {32, "The well wants a rope."},
        {33, "Back to the yard"},
        {34, "The shed lies beyond the yard, and the pond past the yard."},
    };
    for (const auto& [id, text] : planted)
        texts[id] = text;
    std::string chapter = "<words>opens, shut, win, wants, hides, bet, lies</words>";
    for (const auto& [id, text] : texts)
        chapter += "<text id='" + std::to_string(id) + "'>" + text + "</text>";
    const std::string comic =
        "data/comics/level_12_bar_table_and_farmer_dialog_3/level_12_bar_table_and_farmer_dialog_3"
        ".xml";
    return chapter +
           "<picture path='images/y/key_icon' size='80 80' label='Brass key'/>"
           "<picture path='images/y/key_big' size='200 160' label='Brass key'/>"
           "<picture path='images/y/rope_icon' size='80 80' label='Old rope'/>"
           "<picture path='images/y/rope_big' size='200 160' label='Old rope'/>"
           "<item name='brass_key' called='brass key' used_at='shed_lock' found_at='Yard'/>"
           "<item name='old_rope' called='old rope' used_at='well' found_at='Yard'/>"
           "<level path='data/levels/yard.xml' label='Yard'>"
           "<object picture='images/y/shed' pos='0 0' size='200 200' label='shed door'/>"
           "<object picture='images/y/house' pos='300 0' size='200 200' label='house'/>"
           "<object picture='images/y/sign' pos='300 300' size='200 60' label='rear yard'/>"
           "<object picture='images/y/well' pos='600 300' size='200 200' label='well'/>"
           "<object picture='images/y/bucket' pos='600 0' size='100 100' label='bucket'/>"
           "<object picture='images/y/rope' pos='800 0' size='100 100' label='old rope'/>"
           "<zone name='shed_lock' rect='0 210 200 260' cursor='interaction' text='26' "
           "item_name='brass_key' no_item_text='27' called='shed lock'/>"
           "<zone name='well' rect='600 300 800 500' cursor='interaction' text='31' "
           "item_name='old_rope' no_item_text='32' called='well'/>"
           "<zone name='shed_door' rect='0 0 200 200' cursor='poiter' text='22' "
           "opened_by='brass_key' locked_text='23'/>"
           "<zone name='to_farmer_house' rect='300 0 500 200' cursor='poiter' text='24' "
           "locked_text='25'/>"
           "<find_list><Object text='28' image='bucket'/><FoundItem name='brass_key' text='20' "
           "item_text='21' item_image='images/y/key_icon' image='images/y/key_big'/></find_list>"
           "<terrain_items><Item name='old_rope' text='30' item_text='29' "
           "item_image='images/y/rope_icon' image='images/y/rope_big'/></terrain_items></level>"
           "<level path='" +
           comic +
           "' type='comics' label='After the shooting'/>"
           "<level path='data/comics/bet.xml' type='comics' label='The bet' next_level='" +
           comic +
           "'/>"
           "<level path='data/levels/shed.xml' label='Shed'><zone name='shed_to_yard' "
           "rect='0 0 100 100' cursor='left' transfert_to='data/levels/yard.xml' text='33'/>"
           "</level><level path='data/levels/pond.xml' label='Pond'><zone name='pond_to_yard' "
           "rect='0 0 100 100' cursor='left' transfert_to='data/levels/yard.xml' text='33'/>"
           "</level>";
}

constexpr const char* kStoryWordRules[] = {"names nothing that opens it", "which does not open it",
                                           "uses words that no screen shows",
                                           "no way leads between those places"};

TEST_F(DataLintTest, RefusalsNamingTheirOpenersInShownWordsPass)
{
    const std::string messages = Messages(StoryWithTexts({}));
    for (const char* rule : kStoryWordRules)
        EXPECT_EQ(messages.find(rule), std::string::npos) << rule << "\n" << messages;
}

// Faults planted in the story's texts, in words of their own: a refusal naming nothing that
// opens the shut thing (an item or a comic scene opens it), one naming an item that does not
// open it, things or places called by words no screen shows, and a place set beyond another
// that no way links it to.
TEST_F(DataLintTest, RefusalsAndWordsThatTheDataDoesNotBearOutAreReported)
{
    const struct
    {
        int id;
        const char* text;
        const char* message;
    } plants[] = {
        {23, "The shed door will not budge.",
         "23 \"The shed door will not budge.\" of the shut "
         "shed_door names nothing that opens it"},
        {23, "Shut fast, and nobody about to open it.", "shed_door names nothing that opens it"},
        {25, "The farmer's door is shut.", "to_farmer_house names nothing that opens it"},
        {25, "Nobody answers at the farmer's door; come back later.",
         "to_farmer_house names nothing that opens it (after the shooting"},
        {23, "The shed door is shut: the old rope would pull it open.",
         "shed_door names the old rope, which does not open it"},
        {25, "The farmer's door is shut: bring him the old rope.",
         "to_farmer_house names the old rope, which does not open it"},
        {23, "Shut. An old rope might do it, or the brass key.",
         "shed_door names the old rope, which does not open it"},
        {20, "A brass key: it opens the barn.", "hold: \"barn\""},
        {30, "An old rope, to tie up the glider.", "hold: \"glider\""},
        {27, "The lock wants its key: it lies up in the hayloft.", "\"hayloft\""},
        {32, "The well is dry; the bull drinks bourbon instead.", "\"bourbon\", \"bull\""},
        {20, "A brass key: it opens the rear door.", "hold: \"rear door\""},
        {32, "Water for the trough comes from the well.", "\"trough\""},
        {34, "The pond lies beyond the shed.",
         "34 \"The pond lies beyond the shed.\" says \"pond lies beyond the shed\", but no way "
         "leads between those places"},
        {32, "The well wants a rope: ask at the shed, past the pond.",
         "says \"shed past the pond\""},
        {30, "An old rope from the pond behind the shed.", "says \"pond behind the shed\""},
    };
    for (const auto& plant : plants)
    {
        SCOPED_TRACE(plant.text);
        const std::string messages = Messages(StoryWithTexts({{plant.id, plant.text}}));
        EXPECT_NE(messages.find(plant.message), std::string::npos) << messages;
        // Whole words, by the text's id: never a piece of another text.
        EXPECT_EQ(messages.find("names a "), std::string::npos) << messages;
    }
}

// The chapter's texts, each with the span it ends at (until), if any, then the rest.
std::string Chapter(const std::map<int, std::string>& texts, const std::string& rest,
                    const std::map<int, std::string>& until = {})
{
    std::string chapter = "<words>opens, shut, taken, breaks, guards, asks, cabinet, cocktail, "
                          "lamp, sticker, wick, kerosene, canister, barrels, loft</words>";
    for (const auto& [id, text] : texts)
    {
        const auto span = until.find(id);
        chapter += "<text id='" + std::to_string(id) + "'" +
                   (span == until.end() ? "" : " until='" + span->second + "'") + ">" + text +
                   "</text>";
    }
    return chapter + rest;
}

// A way back to the yard from a level of that title.
std::string Room(const std::string& path, const std::string& title)
{
    return "<level path='" + path + "' label='" + title + "'><zone name='back_" +
           std::to_string(path.size()) +
           "' rect='0 500 100 600' cursor='down' transfert_to='data/levels/yard.xml' text='39'/>"
           "</level>";
}

// Four shut things at the yard, each opened by another kind of story change of the game's
// tables: the lamp's arrival turns off the shelf's shut zone, the corn cocktail's use in the
// laser close-up the table's locked way, the farmer's cabinet talk turns on his room's way (the
// fact that ends the door's refusal), and the code sticker's use in the safe close-up sets the
// flag that ends the safe's.
std::string YardOfOpeners(const std::map<int, std::string>& planted)
{
    std::map<int, std::string> texts = {
        {39, "Back to the yard"},
        {40, "The shelf"},
        {41, "The shelf stays shut until the lamp is taken."},
        {42, "The table"},
        {43, "The laser guards the table: a corn cocktail breaks it."},
        {44, "The door"},
        {45, "The door stays shut until the talk with the farmer."},
        {46, "The safe"},
        {47, "The safe is shut: the code sticker opens it."},
    };
    for (const auto& [id, text] : planted)
        texts[id] = text;
    return Chapter(texts,
                   "<item name='lampa' called='lamp'/><item name='corn_coctail' "
                   "called='corn cocktail'/><item name='sticker_with_code' called='code "
                   "sticker'/><item name='brass_key' called='brass key'/>"
                   "<level path='data/levels/yard.xml' label='Yard'>"
                   "<zone name='lamp_shelf_shut' rect='0 0 100 100' cursor='poiter' text='40' "
                   "locked_text='41'/>"
                   "<zone name='to_scientist_table' rect='200 0 300 100' cursor='magnifier' "
                   "transfert_to='data/levels/table.xml' text='42' locked_text='43'/>"
                   "<zone name='to_farmer_room' rect='400 0 500 100' cursor='left' "
                   "transfert_to='data/levels/room.xml' text='44' enabled='0'/>"
                   "<zone name='door_shut' rect='400 0 500 100' cursor='poiter' text='44' "
                   "locked_text='45'/>"
                   "<zone name='safe_shut' rect='600 0 700 100' cursor='poiter' text='46' "
                   "locked_text='47'/></level>" +
                       Room("data/levels/table.xml", "Table") +
                       Room("data/levels/room.xml", "Room") +
                       "<level path='data/comics/level_14_farmer_house_cabinet_comics_2/"
                       "level_14_farmer_house_cabinet_comics_2.xml' type='comics' "
                       "label='Talk with the farmer'/>",
                   {{45, "enabled:to_farmer_room"}, {47, "flag:seif_opened"}});
}

TEST_F(DataLintTest, RefusalsNamingOpenersOfEveryKindPass)
{
    const std::string messages = Messages(YardOfOpeners({}));
    for (const char* rule : {"names nothing that opens it", "which does not open it"})
        EXPECT_EQ(messages.find(rule), std::string::npos) << rule << "\n" << messages;
}

// Refusals of things an item's arrival, an item's use, a scene or a flag opens, in words of
// their own: naming nothing that opens the thing, or an item that does not.
TEST_F(DataLintTest, RefusalsMissingOpenersOfEveryKindAreReported)
{
    const struct
    {
        int id;
        const char* text;
        const char* message;
    } plants[] = {
        {41, "Nothing to look for on the shelf just now.",
         "lamp_shelf_shut names nothing that opens it (lamp)"},
        {41, "The shelf is locked: the brass key opens it.",
         "lamp_shelf_shut names the brass key, which does not open it"},
        {41, "Shut until a corn cocktail is mixed.",
         "lamp_shelf_shut names the corn cocktail, which does not open it"},
        {43, "The table is out of reach for now.",
         "to_scientist_table names nothing that opens it (corn cocktail)"},
        {43, "The laser guards the table: the lamp would blind it.",
         "to_scientist_table names the lamp, which does not open it"},
        {43, "Nobody gets to the table while the beam shines.",
         "to_scientist_table names nothing that opens it"},
        {45, "The door stays shut.", "door_shut names nothing that opens it (talk with the farmer"},
        {45, "The door is locked: the brass key opens it.",
         "door_shut names the brass key, which does not open it"},
        {45, "The farmer's room is his own; knock later.", "door_shut names nothing that opens it"},
        {47, "The safe is shut.", "safe_shut names nothing that opens it (code sticker)"},
        {47, "The safe is shut: the lamp shows its dial.",
         "safe_shut names the lamp, which does not open it"},
        {47, "A heavy safe, locked tight.", "safe_shut names nothing that opens it"},
    };
    for (const auto& plant : plants)
    {
        SCOPED_TRACE(plant.text);
        const std::string messages = Messages(YardOfOpeners({{plant.id, plant.text}}));
        EXPECT_NE(messages.find(plant.message), std::string::npos) << messages;
    }
}

// Two shut things that mini-games' wins open, in two chapters: the way into the bar, which the
// cowboy outfit's dress-up in the bar toilet unlocks, and the air trunk's way, which the stones
// sorted in the stone passage (the game on the way there) turn on.
std::string PlacesOfWins(const std::map<int, std::string>& planted)
{
    std::map<int, std::string> texts = {
        {39, "Back to the yard"},
        {60, "The bar"},
        {61, "Nobody gets in dressed like that: the cowboy outfit on the hook would pass."},
        {62, "The cowboy outfit"},
        {63, "The air trunk"},
        {64, "Stones block the way to the air trunk: sorted in the stone passage, they clear."},
        {65, "The stone passage"},
    };
    for (const auto& [id, text] : planted)
        texts[id] = text;
    const std::string back = "<zone name='back_to_yard' rect='0 500 100 600' cursor='down' "
                             "transfert_to='data/levels/yard.xml' text='39'/>";
    return Chapter(
        texts,
        "<item name='brass_key' called='brass key'/>"
        "<level path='data/levels/yard.xml' label='Yard'>"
        "<zone name='to_toilet' rect='0 0 100 100' cursor='left' "
        "transfert_to='data/levels/level_12_bar_toilet/level_12_bar_toilet.xml' text='60'/>"
        "<zone name='to_sort_goaf' rect='200 0 300 100' cursor='up' "
        "transfert_to='data/levels/level_21_blockage_way/level_21_blockage_way.xml' text='65' "
        "called='stone passage'/>"
        "<zone name='to_air_trunk' rect='400 0 500 100' cursor='right' "
        "transfert_to='data/levels/level_21_air_trunk/level_21_air_trunk.xml' text='63' "
        "enabled='0'/>"
        "<zone name='air_trunk_shut' rect='400 0 500 100' cursor='right' text='63' "
        "locked_text='64'/></level>"
        "<level path='data/levels/level_12_bar_toilet/level_12_bar_toilet.xml' label='Bar toilet'>"
        "<zone name='texas_dressup' rect='200 0 300 100' cursor='interaction' "
        "transfert_to='data/levels/level_12_texas_dress_up/level_12_texas_dress_up.xml' "
        "text='62' called='cowboy outfit'/>"
        "<zone name='to_bar' rect='0 0 100 100' cursor='left' "
        "transfert_to='data/levels/level_12_bar_table_and_farmer/"
        "level_12_bar_table_and_farmer.xml' text='60' locked_text='61'/>" +
            back + "</level>" +
            Room("data/levels/level_12_texas_dress_up/level_12_texas_dress_up.xml",
                 "Cowboy outfit") +
            Room("data/levels/level_12_bar_table_and_farmer/level_12_bar_table_and_farmer.xml",
                 "Bar table") +
            Room("data/levels/level_21_blockage_way/level_21_blockage_way.xml", "Stone passage") +
            Room("data/levels/level_21_blockage_way/level_21_unblocked_way.xml",
                 "Stone passage, cleared") +
            Room("data/levels/level_21_sort_of_goaf/level_21_sort_of_goaf.xml",
                 "Sorting the stones") +
            Room("data/levels/level_21_air_trunk/level_21_air_trunk.xml", "Air trunk"),
        {{64, "enabled:to_air_trunk"}});
}

// A refusal of what a win opens names the game's thing, its title or its place.
TEST_F(DataLintTest, RefusalsNamingTheGameThatOpensThemPass)
{
    const std::map<int, std::string> variants[] = {
        {},
        {{61, "Nobody gets in dressed like that: dress up in the bar toilet first."}},
        {{64, "Stones block the way: sorting the stones would clear it."}},
        {{64, "Stones block the way to the air trunk: the stone passage holds the answer."}},
    };
    for (const auto& planted : variants)
    {
        const std::string messages = Messages(PlacesOfWins(planted));
        for (const char* rule : {"names nothing that opens it", "which does not open it"})
            EXPECT_EQ(messages.find(rule), std::string::npos) << rule << "\n" << messages;
    }
}

// Refusals of things a mini-game's win opens, in words of their own: naming nothing that opens
// the thing, an item that does not, or the game that opens another thing.
TEST_F(DataLintTest, RefusalsMissingTheGameThatOpensThemAreReported)
{
    const struct
    {
        int id;
        const char* text;
        const char* message;
    } plants[] = {
        {61, "Nobody gets in dressed like that.",
         "to_bar names nothing that opens it (bar toilet, cowboy outfit)"},
        {61, "Nobody gets in dressed like that: the brass key opens it.",
         "to_bar names the brass key, which does not open it"},
        {61, "The bar is shut until the stones are sorted in the stone passage.",
         "to_bar names nothing that opens it"},
        {64, "Stones block the way to the air trunk.",
         "air_trunk_shut names nothing that opens it (sorting the stones, stone passage"},
        {64, "Stones block the way: the cowboy outfit would clear them.",
         "air_trunk_shut names nothing that opens it"},
    };
    for (const auto& plant : plants)
    {
        SCOPED_TRACE(plant.text);
        const std::string messages = Messages(PlacesOfWins({{plant.id, plant.text}}));
        EXPECT_NE(messages.find(plant.message), std::string::npos) << messages;
    }
}

// A shut place opened by an item used in its close-up (the garage door, the laser barrier in
// the server room, the empty combine) answers there until then: its refusal names that item.
TEST_F(DataLintTest, CloseUpRefusalsOfShutPlacesNameTheirOpeners)
{
    const std::string items =
        "<item name='cutting_pliers' called='cutting pliers'/><item name='corn_coctail' "
        "called='corn cocktail'/><item name='feed' called='feed'/><item name='lampa' "
        "called='lamp'/><words>padlock, pliers, garage, door, locked, fast, beam, table, "
        "blind, combine, empty, stands, holds, cut, feed</words>";
    const struct
    {
        int id;
        const char* text;
        const char* message; // or empty where it passes
    } cases[] = {
        {1603, "The padlock holds the door: the cutting pliers cut it.", ""},
        {1603, "The garage door is locked fast.",
         "1603 \"The garage door is locked fast.\" of "
         "the shut close-up names nothing that opens it "
         "(cutting pliers)"},
        {5607, "The beam guards the table: a corn cocktail breaks it.", ""},
        {5607, "The beam guards the table: the lamp would blind it.",
         "5607 \"The beam guards the table: the lamp would blind it.\" of the shut close-up "
         "names the lamp, which does not open it"},
        {5606, "The combine is empty: it takes feed.", ""},
        {5606, "The combine stands empty.", "names nothing that opens it (feed)"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        const std::string messages = Messages(Chapter({{c.id, c.text}}, items));
        if (*c.message)
            EXPECT_NE(messages.find(c.message), std::string::npos) << messages;
        else
            EXPECT_EQ(messages.find("of the shut close-up"), std::string::npos) << messages;
    }
}

// A state is kept when it changes something: the loft's way stays off.
constexpr const char* kLoftShut = "<zone list='disabled' name='loft_ladder'/>";

// The player stands in the yard, whose lantern close-up answers; the cellar lies behind a door
// the brass key opens, the loft behind one no way reaches yet.
std::string YardOfLantern(const std::string& answer)
{
    return Chapter({{39, "Back to the yard"},
                    {48, "The lantern"},
                    {49, "The cellar door"},
                    {50, "The cellar door is locked: the brass key opens it."},
                    {553, answer}},
                   "<item name='brass_key' called='brass key'/>"
                   "<level path='data/levels/yard.xml' label='Yard'>"
                   "<zone name='to_cerosine_lantern' rect='0 0 100 100' cursor='magnifier' "
                   "text='48'/>"
                   "<zone name='cellar_door' rect='200 0 300 100' cursor='down' "
                   "transfert_to='data/levels/cellar.xml' text='49' opened_by='brass_key' "
                   "locked_text='50'/>"
                   "<zone name='loft_ladder' rect='400 0 500 100' cursor='up' "
                   "transfert_to='data/levels/loft.xml' text='49' enabled='0'/></level>" +
                       Room("data/levels/cellar.xml", "Cellar") +
                       Room("data/levels/loft.xml", "Loft, upstairs") +
                       "<profile_state of='start' name='Tester' level='data/levels/yard.xml'>" +
                       kLoftShut + "</profile_state>");
}

TEST_F(DataLintTest, AnswersNamingPlacesInReachOrWhatOpensThemPass)
{
    for (const char* answer : {"The wick is dry: the yard has kerosene somewhere.",
                               "The wick is dry: the cellar has kerosene; the brass key opens "
                               "the cellar door."})
    {
        const std::string messages = Messages(YardOfLantern(answer));
        EXPECT_EQ(messages.find("which the player cannot reach"), std::string::npos)
            << answer << "\n"
            << messages;
    }
}

// A close-up's answer sends the player to a place no way open reaches, named by its title, by
// the head of its title or in another clause than what opens it.
TEST_F(DataLintTest, AnswersSendingToPlacesOutOfReachAreReported)
{
    const struct
    {
        const char* text;
        const char* message;
    } plants[] = {
        {"The wick is dry: the cellar has kerosene.", "names the cellar, which the player cannot"},
        {"Kerosene for it waits down in the Cellar, by the barrels.", "names the cellar"},
        {"The wick is dry. The loft keeps a canister.", "names the loft, which the player cannot"},
        {"No kerosene: look in the Loft, upstairs.", "names the loft upstairs"},
    };
    for (const auto& plant : plants)
    {
        SCOPED_TRACE(plant.text);
        const std::string messages = Messages(YardOfLantern(plant.text));
        EXPECT_NE(messages.find(plant.message), std::string::npos) << messages;
    }
}

// What sets each flag of the game's tables, as the pantry or the yard holds it: a way to the
// stone sorting game (its win), to the telescope's comic scene, to the cow shed (its start
// script), or the fuel can on the ground (its use in the lantern close-up).
struct FlagSetter
{
    const char* flag;
    std::string place; // a zone, or the ground's items
};

const FlagSetter kGameWin{"goaf_sorted=yes",
                          "<zone name='to_stones' rect='200 200 300 300' cursor='up' "
                          "transfert_to='data/levels/level_21_sort_of_goaf/"
                          "level_21_sort_of_goaf.xml' text='49'/>"};
const FlagSetter kComic{"need_telescope_message=true",
                        "<zone name='to_view' rect='200 200 300 300' cursor='up' "
                        "transfert_to='data/levels/level_8_bar_telescope_view/"
                        "level_8_bar_telescope_view.xml' text='49'/>"};
const FlagSetter kStartScript{"to_cowhed_2_enabled=yes",
                              "<zone name='to_shed' rect='200 200 300 300' cursor='up' "
                              "transfert_to='data/levels/level_20_cow_shed/level_20_cow_shed.xml' "
                              "text='49'/>"};
const FlagSetter kItemUse{"kerosine_in_lantern=yes",
                          "<terrain_items><Item name='canister' text='51' item_text='52'/>"
                          "</terrain_items>"};

// The player stands in the yard, whose lantern close-up answers with text 553 (its span
// given); the pantry lies behind a door the state keeps shut. The setter lies in the pantry
// or in the yard; the state may set flags of its own.
std::string YardBeforeThePantry(const std::string& span, const FlagSetter& setter,
                                bool setterInYard, const std::string& stateFlags,
                                const std::string& answer)
{
    const std::string setterZone = setter.place;
    return Chapter({{39, "Back to the yard"},
                    {48, "The lantern"},
                    {49, "The pantry door"},
                    {51, "A fuel can for the lantern."},
                    {52, "Fuel can"}},
                   "<text id='553' " + span + ">" + answer + "</text>" +
                       "<item name='canister' called='fuel can' used_at='to_cerosine_lantern' "
                       "found_at='pantry'/>"
                       "<level path='data/levels/yard.xml' label='Yard'>"
                       "<zone name='to_cerosine_lantern' rect='0 0 100 100' cursor='magnifier' "
                       "text='48'/>"
                       "<zone name='pantry_door' rect='400 0 500 100' cursor='up' "
                       "transfert_to='data/levels/pantry.xml' text='49'/>" +
                       (setterInYard ? setterZone : "") +
                       "</level>"
                       "<level path='data/levels/pantry.xml' label='Pantry'>"
                       "<zone name='pantry_back' rect='0 500 100 600' cursor='down' "
                       "transfert_to='data/levels/yard.xml' text='39'/>" +
                       (setterInYard ? "" : setterZone) + "</level>" +
                       Room("data/levels/level_21_sort_of_goaf/level_21_sort_of_goaf.xml",
                            "Sorting the stones") +
                       Room("data/levels/level_8_bar_telescope_view/"
                            "level_8_bar_telescope_view.xml",
                            "Through the telescope") +
                       Room("data/levels/level_20_cow_shed/level_20_cow_shed.xml", "Cow shed") +
                       "<profile_state of='start' name='Tester' level='data/levels/yard.xml'>"
                       "<zone list='disabled' name='pantry_door'/>" +
                       stateFlags + "</profile_state>");
}

// A close-up's answer that names a place behind a shut way is judged only where its span lets
// it show: a flag it starts with counts once what sets it (by the game's tables) lies in reach,
// a flag it ends with once the state has set it.
TEST_F(DataLintTest, AnswersAreJudgedWhereTheirFlagsLetThemShow)
{
    const std::string answer = "Look in the pantry for what makes it burn.";
    const std::string reported =
        "text 553 \"" + answer + "\" shown at Yard names the pantry, which the player cannot reach";
    const struct
    {
        const char* what;
        std::string span;
        const FlagSetter& setter;
        bool setterInYard;
        std::string stateFlags;
        bool isReported;
    } cases[] = {
        {"no span", "", kGameWin, false, "", true},
        {"since a game's win past the door", "since='flag:goaf_sorted=yes'", kGameWin, false, "",
         false},
        {"since a game's win before the door", "since='flag:goaf_sorted=yes'", kGameWin, true, "",
         true},
        {"since a flag of any value, set past the door", "since='flag:goaf_sorted'", kGameWin,
         false, "", false},
        {"since a comic past the door", "since='flag:need_telescope_message=true'", kComic, false,
         "", false},
        {"since a comic before the door", "since='flag:need_telescope_message=true'", kComic, true,
         "", true},
        {"since a value the code sets, not the comic", "since='flag:need_telescope_message=false'",
         kComic, false, "", true},
        {"since a start script past the door", "since='flag:to_cowhed_2_enabled=yes'", kStartScript,
         false, "", false},
        {"since a start script before the door", "since='flag:to_cowhed_2_enabled=yes'",
         kStartScript, true, "", true},
        {"since an item's use, the item past the door", "since='flag:kerosine_in_lantern=yes'",
         kItemUse, false, "", false},
        {"since an item's use, the item before the door", "since='flag:kerosine_in_lantern=yes'",
         kItemUse, true, "", true},
        {"since a flag the state has set", "since='flag:goaf_sorted=yes'", kGameWin, false,
         "<flag name='goaf_sorted' value='yes'/>", true},
        {"until a flag the state has set", "until='flag:goaf_sorted=yes'", kGameWin, false,
         "<flag name='goaf_sorted' value='yes'/>", false},
        {"until a flag set past the door", "until='flag:goaf_sorted=yes'", kGameWin, false, "",
         true},
        {"until a flag the state has set otherwise", "until='flag:goaf_sorted=yes'", kGameWin,
         false, "<flag name='goaf_sorted' value='no'/>", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string messages =
            Messages(YardBeforeThePantry(c.span, c.setter, c.setterInYard, c.stateFlags, answer));
        EXPECT_EQ(messages.find(reported) != std::string::npos, c.isReported) << messages;
    }
}

} // namespace
