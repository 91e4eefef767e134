# Which folders the code of each folder may include headers from. Linking keeps .cpp code in
# its layer; this table does the same for headers, header-only pieces included. An include of
# a header from a folder not listed for the including file's folder fails the build
# (CheckIncludes.cmake). Folders are matched exactly: "platform" is the interface, not its
# backends below it.
set(VELMORA_INCLUDE_LAYERS
    "platform: platform"
    "platform/headless: platform platform/headless"
    "platform/qt: platform platform/qt"
    "story: story"
    "page: page story platform"
    "markup: markup page story platform"
    "progress: progress story"
    "resources: resources platform"
    "shell: shell progress markup page story platform resources"
    "reader: reader tools/preview tools/checker tools/compiler shell progress markup page story platform platform/qt resources"
    "support: support story"
    "tools/compiler: tools/compiler markup story"
    "tools/script: tools/script platform"
    "tools/harness: tools/harness tools/compiler shell progress markup page story platform platform/headless resources"
    "tools/checker: tools/checker tools/harness tools/compiler shell progress markup page story platform platform/headless resources"
    "tools/explore: tools/explore tools/script tools/checker tools/harness tools/compiler shell progress markup page story platform platform/headless resources"
    "tools/preview: tools/preview tools/script tools/checker tools/harness tools/compiler shell progress markup page story platform platform/headless resources"
    "tools/velmora: tools/velmora tools/preview tools/explore tools/script tools/checker tools/harness tools/compiler shell progress markup page story platform platform/headless resources")

# The folders whose code may include Qt.
set(VELMORA_QT_FOLDERS platform/qt reader)
