#pragma once

namespace grading {

// Registers the grading windows by name: Frm_Kakuduke, Frm_HatyuSitei,
// Rpt_Kakudu and Frm_KakuHpOpen.
void registerGradingScreens();

}  // namespace grading
