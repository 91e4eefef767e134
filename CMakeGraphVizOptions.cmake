# What `cmake --graphviz` draws for docs/libraries.svg (the library_graph target): the
# project's own libraries and programs, without the outside libraries they link, the generated
# helper targets or one file per target.
set(GRAPHVIZ_GRAPH_NAME "velmora")
set(GRAPHVIZ_GRAPH_HEADER "node [ fontsize = \"11\", fontname = \"DejaVu Sans\" ]; rankdir = \"BT\";")
set(GRAPHVIZ_EXTERNAL_LIBS FALSE)
set(GRAPHVIZ_CUSTOM_TARGETS FALSE)
set(GRAPHVIZ_GENERATE_PER_TARGET FALSE)
set(GRAPHVIZ_GENERATE_DEPENDERS FALSE)
set(GRAPHVIZ_IGNORE_TARGETS "_autogen" "^qt_first_paint$" "^bench_")
