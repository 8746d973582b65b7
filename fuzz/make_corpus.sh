#!/usr/bin/env bash
# Writes the seed corpus of each harness into fuzz/corpus/NAME: a few small
# inputs of every kind each reader takes. The files are kept in the tree; run
# this again after changing it.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
c=$here/corpus
rm -rf "$c"
mkdir -p "$c"/{metafile_reader_fuzzer,midi_reader_fuzzer,midi_pcm_stream_fuzzer,uri_list_fuzzer,name_order_fuzzer}

# metafile_reader_fuzzer: the first byte chooses the kind, 0 ASX, 1 RAM, 2 ASF reference.
m=$c/metafile_reader_fuzzer
printf '\0<?xml version="1.0"?><ASX VERSION="3.0"><TITLE>t</TITLE><ENTRY><REF HREF="a.mp3"/><REF HREF="http://h/b?x=1&y=2"/></ENTRY></ASX>' >"$m/asx"
printf '\0<asx><repeat count="3"><entry><ref href="file:///c%%20d.mp3"/></entry><entryref href="in.asx"/></repeat><repeat count="9"></repeat></asx>' >"$m/asx-repeat"
printf '\0<asx><entry><ref href="&#x41;&amp;&lt;&b"/></entry><!-- c --><entryref href=":/in.asx"/><entry><ref href="file:///x%%00.mp3"/></entry></asx>' >"$m/asx-references"
printf '\0<\0?\0x\0m\0l\0 \0?\0>\0<\0a\0s\0x\0>\0<\0e\0n\0t\0r\0y\0>\0<\0r\0e\0f\0 \0h\0r\0e\0f\0=\0"\0a\0&\0b\0"\0/\0>\0<\0/\0e\0n\0t\0r\0y\0>\0<\0/\0a\0s\0x\0>\0' >"$m/asx-utf16le"
printf '\0\xFF\xFE<\0a\0s\0x\0>\0<\0/\0a\0s\0x\0>\0' >"$m/asx-utf16-mark"
printf '\x01# c\nrtsp://h/a.rm\nlocal.rm\n:x.mp3\n\n--stop--\nx\n' >"$m/ram"
printf '\x02[Reference]\r\nRef1=http://a/b\r\nRef2=in.asf\r\nref10=x\r\n' >"$m/asf"

# A small song: tempo, program, notes, a controller, an RPN, a bend and a sysex.
smf() {
  printf 'MThd\0\0\0\6\0\0\0\1\0\x60'
  printf 'MTrk\0\0\0\x2F'
  printf '\0\xFF\x51\3\7\xA1\x20'          # tempo 500000
  printf '\0\xC0\5\0\xB0\x65\0\0\x64\0\0\6\2' # program 5, RPN 0 = 2
  printf '\0\xF0\5\x7E\x7F\x09\1\xF7'       # GM System On
  printf '\0\x90\x40\x40\x30\x40\0'         # a note, then its end by running status
  printf '\0\xE0\0\x40\x60\x80\x40\0'       # bend at rest, a note-off
  printf '\0\xFF\x2F\0'
}
smf >"$c/midi_reader_fuzzer/song.mid"
{ printf 'RIFF\x52\0\0\0RMIDdata\x45\0\0\0'; smf; printf '\0'; } >"$c/midi_reader_fuzzer/song.rmi"
printf 'MThd\0\0\0\6\0\1\0\2\xE7\x28MTrk\0\0\0\4\0\xB0\7\x64MTrk\0\0\0\4\0\xFF\x2F\0' >"$c/midi_reader_fuzzer/smpte-two-tracks.mid"
# midi_pcm_stream_fuzzer: the song, then eight bytes of seeks and reads.
{ smf; printf '\0\xFF\x80\x10\x40\x01\xFF\xFF'; } >"$c/midi_pcm_stream_fuzzer/song-seeks"

printf 'file:///a/b.mp3\r\n# comment\nfile://localhost/x%%20y%%E3%%81%%82\nhttp://h/z\nfile://other/p\nfile:///n%%00ul\n' >"$c/uri_list_fuzzer/list"

printf '*.mp3;*.M1V,*.mpa;*.*;?x*\nb10.mp3\nb2.mp3\nB2.MP3\nclip 007.m1v,x.mpa\n\xE3\x81\x821\n.hidden\n' >"$c/name_order_fuzzer/names"
