<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>quendalrix::ui::AboutDialog</name>
    <message>
        <source>About %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quendalrix::ui::ClipboardExport</name>
    <message>
        <source>Clipboard functions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Clipboard is a memory facility.  Data and drawings that you export to the clipboard can be Pasted into any Windows application.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>IMPORTANT
To paste pictures you must select the Edit, Paste SPECIAL menu option in your target application.  Then choose Bitmap or Picture for the graphic format you prefer.  (Picture is a windows metafile format which is more scalable and takes less memory than a bitmap). </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Normally, only one item at a time is held on the clipboard, and any existing content is replaced by each new item.  But in Settings, you can choose to Append text items.  Then you accumulate many data outputs that you can Paste all at once (though only ONE Picture is held at a time).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The illustration has been copied.
 Note that the Clipboard only holds one picture at a time.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You can copy a part of the illustration, by dragging a rectangle with the mouse, before using the Edit, Copy menu.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Illustrations are exported with only the Red triangles.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quendalrix::ui::ClothingPage</name>
    <message>
        <source>add up to 400 mm / 15.7 in for the thickness of a hat or helmet above the ears</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>add up to 150 mm / 5.9 in for heel / sole thickness</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>enter the thickness of the material, up to 9mm / 0.4 in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>enter the thickness of the material, up to 120 mm / 4.7 in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>enter the thickness of the material, up to 20 mm / 0.8 in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Smallest User</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Largest User</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>sits Upright</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>sits Slumped</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Slump from upright (%1):</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quendalrix::ui::CorrelationTableDialog</name>
    <message>
        <source>Correlation Table</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Correlation table for %1:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quendalrix::ui::ExportPage</name>
    <message>
        <source>Export only &amp;Largest User data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export only &amp;Smallest User data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export &amp;Both</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Include &amp;Adjustment details</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Include associated &amp;illustrations</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Wordprocessor format (.RTF)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Tab-delimited text, no pictures (.TXT)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>S&amp;preadsheet format, no pictures (.CSV)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>In &amp;multiline table format, for reading</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All on &amp;one line, for calculating</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Clipboard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Acc&amp;umulate data in clipboard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Colour illustrations</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Line&amp;draw illustrations</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All-&amp;male linedraw illustrations</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Content</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Layout</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Export to </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Illustrations</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clipboard contents can be Pasted into an existing document, but you can only have 1 illustration.
File exports can contain any amount of illustrations and data.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quendalrix::ui::FileDialog</name>
    <message>
        <source>&amp;Select</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quendalrix::ui::FileOpener</name>
    <message>
        <source>the opener did not understand its command line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the file was not found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the program that was to open the file failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the opener ended with status %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 stopped unexpectedly</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 could not be started: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to open the file 
&apos;%1&apos;
because %2.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quendalrix::ui::HelpWindow</name>
    <message>
        <source>&amp;Contents</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Forward</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open in &amp;browser</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quendalrix Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quendalrix Help - %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quendalrix::ui::IconChooser</name>
    <message>
        <source>Unable to load file &apos;Viewfile.dat&apos;
Try re-installing Quendalrix</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Awaiting further selection...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to load data for this picture

Try re-installing Quendalrix </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Click on an icon:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quendalrix::ui::IllustrationWindow</name>
    <message>
        <source>Unable to load the triangle data file 
Try re-installing Quendalrix</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>click near a triangle:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>other mouse button resets</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>choose a flashing triangle:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quendalrix::ui::MainWindow</name>
    <message>
        <source>The current Settings have not been saved.

(Settings include User Group definitions, percentiles, adjustments etc.)

Save them before loading
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Open Current Export File...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Current Export File &amp;As...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Change Export File...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy illustration to clipboard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Edit...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Load Settings...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Save Settings...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Arrange</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Main Index</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;About Quendalrix...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to open the file 
&apos;%1&apos;
because %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not enough memory to create the Clipboard bitmap
Try closing some applications,
or exit then restart your computer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot do the Clipboard copy:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quendalrix::ui::MessageDialog</name>
    <message>
        <source>Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quendalrix::ui::NoDataAdviceDialog</name>
    <message>
        <source>No data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Continue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;User Group</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A Grey triangle means that there are no data for this dimension, for the current User Group.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You can...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>without data
for this dimension</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Or select a different</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>that does have data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TIP:  if you click User Group, the Settings dialog will open.  To identify User Groups that do have  data available, look for BLACK text in the name and AGE lists.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quendalrix::ui::PeoplePage</name>
    <message>
        <source>(select or type in)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>show ALL groups, national etc.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Define User Group ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Auto...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User Group</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Age:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dimension percentiles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Smallest User:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Largest User:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quendalrix::ui::PictureWindow</name>
    <message>
        <source>Unable to read
<byte value="xd"/>%1.
<byte value="xd"/>Try re-installing Quendalrix</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quendalrix Error</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quendalrix::ui::Pictures</name>
    <message>
        <source>QUENDALRIX CANNOT RUN:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quendalrix::ui::SelectModeCancelWindow</name>
    <message>
        <source>Select dimension or...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quendalrix::ui::SettingsSheet</name>
    <message>
        <source>Settings : </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Adjustments</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Infant settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Infant adjustments</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export / View</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quendalrix::ui::UserDefinitionDialog</name>
    <message>
        <source>Create New...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Group and Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save and Proceed &gt;&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User Definition</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;User Group:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Constituent group</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Age</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User Group</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter a name for the new user group:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quendalrix::ui::UserFiles</name>
    <message>
        <source>The settings file %1 was copied to %2; the old one could not be removed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The settings file %1 could not be moved to %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The settings file %1 moved to %2.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
