<?xml version="1.0" encoding="utf-8"?>
<!-- Tile rotation: the garden picture of the main document cut into 4 x 3
     square tiles of 120 pixels through a rounded mask. The board holds the
     border round the picture, the tiles and, drawn over them, the frame, 2
     pixels out from a tile's corner. -->
<xui xmlns:mir="urn:mirelune">
  <texture id="tex_tile_mask" uri="minigames/tilemask.png"/>
  <texture id="tex_tile_select" uri="minigames/tileselect.png"/>
  <texture id="tex_tile_border" uri="minigames/tileborder.png"/>
  <mir:tilerotgameobjects id="garden" x="0" y="0" w="1024" h="620" rows="3" columns="4" blockw="120" blockh="120"
      tilex="0" tiley="0" mask="tex_tile_mask" maskx="0" masky="0" issquare="true" ox="-2" oy="-2">
    <container id="tileboard" x="0" y="0" w="1024" h="620">
      <image id="tile_background_overlay" tex="tex_tile_border" x="290" y="80"/>
      <container id="shadows" x="0" y="0" w="1024" h="620"/>
      <container id="objects" x="0" y="0" w="1024" h="620"/>
      <container id="overlays" x="0" y="0" w="1024" h="620"/>
      <image id="tile_select" tex="tex_tile_select" flags="traverse"/>
    </container>
  </mir:tilerotgameobjects>
</xui>
