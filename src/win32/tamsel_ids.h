// Control identifiers of the form TTamselForm, shared by its description
// (tamsel.rc) and its class (tamsel.cpp), which finds its members by them.
#pragma once

#define ORBISK_LABEL1 101
#define ORBISK_LABEL2 102
#define ORBISK_LABEL3 103
#define ORBISK_LABEL4 104
#define ORBISK_LABEL5 105
#define ORBISK_EDIT1 201
#define ORBISK_EDIT2 202
#define ORBISK_EDIT3 203
#define ORBISK_EDIT4 204
#define ORBISK_EDIT5 205
