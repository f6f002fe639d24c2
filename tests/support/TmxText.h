#pragma once

#include <string>

// A small valid level as Tiled map text: a 4 x 3 map with one wall row and a character.
inline std::string smallLevelTmx(const std::string& marker = "") {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.0" orientation="orthogonal" width="4" height="3" tilewidth="32" tileheight="32">
 <tileset firstgid="1" name="forest_dirt_32" tilewidth="32" tileheight="32"/>
 <layer name="walls" width="4" height="3"><data encoding="csv">
0,0,0,0,
0,0,0,0,
1,1,1,1
</data></layer>
 <objectgroup name="objects">
  <object type="puffet.Player" x="0" y="32" width="32" height="32"><properties><property name="note" value=")" +
           marker + R"("/></properties></object>
 </objectgroup>
</map>
)";
}
